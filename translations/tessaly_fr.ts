<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR">
<context>
    <name>CodeAssist</name>
    <message>
        <source>Completions</source>
        <translation>Complétions</translation>
    </message>
    <message>
        <source>Up and Down choose, Return inserts, Escape closes</source>
        <translation>Haut et Bas choisissent, Entrée insère, Échap ferme</translation>
    </message>
    <message>
        <source>Fix: %1</source>
        <translation>Corriger : %1</translation>
    </message>
</context>
<context>
    <name>CodeModel</name>
    <message>
        <source>clangd would add live errors, completion and navigation: install the package clangd.</source>
        <translation>clangd ajouterait les erreurs en direct, la complétion et la navigation : installez le paquet clangd.</translation>
    </message>
    <message>
        <source>The clangd program set in Preferences could not be started: %1</source>
        <translation>Le programme clangd choisi dans les Préférences n&apos;a pas pu être lancé : %1</translation>
    </message>
    <message>
        <source>The Makefile was not written by the Makefile command: the code model reads the compile flags once that command has run.</source>
        <translation>Le Makefile n&apos;a pas été écrit par la commande Makefile : le modèle de code lira les options de compilation une fois cette commande lancée.</translation>
    </message>
    <message>
        <source>make did not print the compile flags within %1 s and was stopped: the code model goes on without them.</source>
        <translation>make n&apos;a pas donné les options de compilation en %1 s et a été arrêté : le modèle de code continue sans elles.</translation>
    </message>
    <message>
        <source>Generating the forms&apos; headers took longer than %1 s and was stopped.</source>
        <translation>La génération des en-têtes des formulaires a pris plus de %1 s et a été arrêtée.</translation>
    </message>
</context>
<context>
    <name>CodeModelClient</name>
    <message>
        <source>clangd sent more than it could have to say and was stopped.</source>
        <translation>clangd a envoyé plus qu&apos;il ne pouvait avoir à dire et a été arrêté.</translation>
    </message>
    <message>
        <source>clangd answered what is not its protocol and was stopped.</source>
        <translation>clangd a répondu hors de son protocole et a été arrêté.</translation>
    </message>
    <message>
        <source>clangd ended unexpectedly and was started again.</source>
        <translation>clangd s&apos;est arrêté de façon inattendue et a été redémarré.</translation>
    </message>
    <message>
        <source>clangd ended unexpectedly again: live errors, completion and navigation are off for this project.</source>
        <translation>clangd s&apos;est de nouveau arrêté de façon inattendue : erreurs en direct, complétion et navigation sont désactivées pour ce projet.</translation>
    </message>
    <message>
        <source>clangd did not answer and was stopped.</source>
        <translation>clangd n&apos;a pas répondu et a été arrêté.</translation>
    </message>
</context>
<context>
    <name>DebugCommands</name>
    <message>
        <source>Function</source>
        <translation>Fonction</translation>
    </message>
    <message>
        <source>File</source>
        <translation>Fichier</translation>
    </message>
    <message>
        <source>Line</source>
        <translation>Ligne</translation>
    </message>
    <message>
        <source>Id</source>
        <translation>Id</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Nom</translation>
    </message>
    <message>
        <source>Expression</source>
        <translation>Expression</translation>
    </message>
    <message>
        <source>Value</source>
        <translation>Valeur</translation>
    </message>
    <message>
        <source>Enabled</source>
        <translation>Active</translation>
    </message>
    <message>
        <source>Condition</source>
        <translation>Condition</translation>
    </message>
    <message>
        <source>Hits</source>
        <translation>Atteint</translation>
    </message>
    <message>
        <source>Debug</source>
        <translation>Déboguer</translation>
    </message>
    <message>
        <source>F7</source>
        <translation>F7</translation>
    </message>
    <message>
        <source>Build the project and run it under the debugger; go on when it is stopped</source>
        <translation>Construire le projet et l&apos;exécuter sous le débogueur ; reprendre quand il est arrêté</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>Shift+F7</source>
        <translation>Shift+F7</translation>
    </message>
    <message>
        <source>Interrupt the program being debugged</source>
        <translation>Interrompre le programme en cours de débogage</translation>
    </message>
    <message>
        <source>Step Over</source>
        <translation>Pas à pas principal</translation>
    </message>
    <message>
        <source>Run the program to the next line</source>
        <translation>Exécuter le programme jusqu&apos;à la ligne suivante</translation>
    </message>
    <message>
        <source>Step Into</source>
        <translation>Pas à pas détaillé</translation>
    </message>
    <message>
        <source>F11</source>
        <translation>F11</translation>
    </message>
    <message>
        <source>Run the program into the function called on this line</source>
        <translation>Exécuter le programme jusque dans la fonction appelée sur cette ligne</translation>
    </message>
    <message>
        <source>Step Out</source>
        <translation>Pas à pas sortant</translation>
    </message>
    <message>
        <source>Shift+F11</source>
        <translation>Shift+F11</translation>
    </message>
    <message>
        <source>Run the program until the function returns</source>
        <translation>Exécuter le programme jusqu&apos;au retour de la fonction</translation>
    </message>
    <message>
        <source>Run to Cursor</source>
        <translation>Exécuter jusqu&apos;au curseur</translation>
    </message>
    <message>
        <source>Ctrl+F10</source>
        <translation>Ctrl+F10</translation>
    </message>
    <message>
        <source>Run the program to the caret&apos;s line</source>
        <translation>Exécuter le programme jusqu&apos;à la ligne du curseur</translation>
    </message>
    <message>
        <source>Toggle Breakpoint</source>
        <translation>Basculer le point d&apos;arrêt</translation>
    </message>
    <message>
        <source>Ctrl+F9</source>
        <translation>Ctrl+F9</translation>
    </message>
    <message>
        <source>Set or clear a breakpoint on the caret&apos;s line</source>
        <translation>Poser ou ôter un point d&apos;arrêt sur la ligne du curseur</translation>
    </message>
    <message>
        <source>Breakpoints</source>
        <translation>Points d&apos;arrêt</translation>
    </message>
    <message>
        <source>Show the list of breakpoints</source>
        <translation>Afficher la liste des points d&apos;arrêt</translation>
    </message>
    <message>
        <source>Add Watch...</source>
        <translation>Ajouter un espion...</translation>
    </message>
    <message>
        <source>Add an expression evaluated at each stop</source>
        <translation>Ajouter une expression évaluée à chaque arrêt</translation>
    </message>
    <message>
        <source>&amp;Debug</source>
        <translation>Dé&amp;bogage</translation>
    </message>
    <message>
        <source>Debug toolbar</source>
        <translation>Barre d&apos;outils Débogage</translation>
    </message>
    <message>
        <source>Locals</source>
        <translation>Variables locales</translation>
    </message>
    <message>
        <source>Watches</source>
        <translation>Espions</translation>
    </message>
    <message>
        <source>Call Stack</source>
        <translation>Pile d&apos;appels</translation>
    </message>
    <message>
        <source>Threads</source>
        <translation>Threads</translation>
    </message>
    <message>
        <source>Continue</source>
        <translation>Continuer</translation>
    </message>
    <message>
        <source>F10</source>
        <translation>F10</translation>
    </message>
    <message>
        <source>Debugging %1</source>
        <translation>Débogage de %1</translation>
    </message>
    <message>
        <source>The program is running</source>
        <translation>Le programme s&apos;exécute</translation>
    </message>
    <message>
        <source>The debugging run is over</source>
        <translation>Le débogage est terminé</translation>
    </message>
    <message>
        <source>Stopped at breakpoint %1</source>
        <translation>Arrêté au point d&apos;arrêt %1</translation>
    </message>
    <message>
        <source>The program received %1 (%2)</source>
        <translation>Le programme a reçu %1 (%2)</translation>
    </message>
    <message>
        <source>Paused in %1</source>
        <translation>En pause dans %1</translation>
    </message>
    <message>
        <source>Stopped in %1, line %2</source>
        <translation>Arrêté dans %1, ligne %2</translation>
    </message>
    <message>
        <source>Stopped in %1</source>
        <translation>Arrêté dans %1</translation>
    </message>
    <message>
        <source>The program exited with code %1</source>
        <translation>Le programme s&apos;est terminé avec le code %1</translation>
    </message>
    <message>
        <source>The program was ended by %1</source>
        <translation>Le programme a été terminé par %1</translation>
    </message>
    <message>
        <source>Add Watch</source>
        <translation>Ajouter un espion</translation>
    </message>
    <message>
        <source>Expression:</source>
        <translation>Expression :</translation>
    </message>
</context>
<context>
    <name>DiffView</name>
    <message>
        <source>Differences - %1</source>
        <translation>Différences - %1</translation>
    </message>
    <message>
        <source>The document and the file on disk are the same.</source>
        <translation>Le document et le fichier sur le disque sont identiques.</translation>
    </message>
</context>
<context>
    <name>DlgCherche</name>
    <message>
        <source>Tessaly - Find</source>
        <translation>Tessaly - Rechercher</translation>
    </message>
    <message>
        <source>Text to find :</source>
        <translation>Texte à rechercher :</translation>
    </message>
    <message>
        <source>Case sensitive</source>
        <translation>Respecter la casse</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Alt+A</source>
        <translation>Alt+A</translation>
    </message>
    <message>
        <source>Whole words</source>
        <translation>Mots entiers</translation>
    </message>
    <message>
        <source>Regular expression</source>
        <translation>Expression régulière</translation>
    </message>
    <message>
        <source>Search backwards</source>
        <translation>Rechercher vers le haut</translation>
    </message>
</context>
<context>
    <name>DlgConfigure</name>
    <message>
        <source>Tessaly - Configure</source>
        <translation>Tessaly - Configuration</translation>
    </message>
    <message>
        <source>Qt version (example : 4.1.1) :</source>
        <translation>Version de Qt (exemple : 4.1.1) :</translation>
    </message>
    <message>
        <source>Environment variables (see Qt documentation) :</source>
        <translation>Variables d&apos;environnement (voir la documentation de Qt) :</translation>
    </message>
    <message>
        <source>QTDIR (ex C:\Qt\4.1.1) :</source>
        <translation>QTDIR (ex. C:\Qt\4.1.1) :</translation>
    </message>
    <message>
        <source>MinGW path (ex C:\MinGW) :</source>
        <translation>Dossier de MinGW (ex. C:\MinGW) :</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>QMAKESPEC (ex win32-g++) :</source>
        <translation>QMAKESPEC (ex. win32-g++) :</translation>
    </message>
</context>
<context>
    <name>DlgGoToLine</name>
    <message>
        <source>Tessaly - Go to line</source>
        <translation>Tessaly - Aller à la ligne</translation>
    </message>
    <message>
        <source>Go to line number :</source>
        <translation>Aller à la ligne numéro :</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
</context>
<context>
    <name>DlgPreferences</name>
    <message>
        <source>Tessaly - Preferences</source>
        <translation>Tessaly - Préférences</translation>
    </message>
    <message>
        <source>Working directory :</source>
        <translation>Dossier de travail :</translation>
    </message>
    <message>
        <source>Show compiler messages window on Startup</source>
        <translation>Afficher la fenêtre des messages du compilateur au démarrage</translation>
    </message>
    <message>
        <source>Save modified files before building project</source>
        <translation>Enregistrer les fichiers modifiés avant de construire le projet</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Compile through ccache when it is installed</source>
        <translation>Compiler avec ccache s&apos;il est installé</translation>
    </message>
    <message>
        <source>distcc hosts :</source>
        <translation>Hôtes distcc :</translation>
    </message>
    <message>
        <source>empty: $DISTCC_HOSTS</source>
        <translation>vide : $DISTCC_HOSTS</translation>
    </message>
    <message>
        <source>Show line numbers</source>
        <translation>Afficher les numéros de ligne</translation>
    </message>
    <message>
        <source>Reopen the documents of the last session</source>
        <translation>Rouvrir les documents de la dernière session</translation>
    </message>
    <message>
        <source>Use clangd when it is installed</source>
        <translation>Utiliser clangd s&apos;il est installé</translation>
    </message>
    <message>
        <source>clangd program :</source>
        <translation>Programme clangd :</translation>
    </message>
    <message>
        <source>empty: clangd on PATH</source>
        <translation>vide : clangd du PATH</translation>
    </message>
    <message>
        <source>Keep unsaved changes for recovery after a crash</source>
        <translation>Récupérer les modifications non enregistrées après un plantage</translation>
    </message>
</context>
<context>
    <name>DlgRemplace</name>
    <message>
        <source>Tessaly - Replace</source>
        <translation>Tessaly - Remplacer</translation>
    </message>
    <message>
        <source>Text to find :</source>
        <translation>Texte à rechercher :</translation>
    </message>
    <message>
        <source>Replace with :</source>
        <translation>Remplacer par :</translation>
    </message>
    <message>
        <source>Case sensitive</source>
        <translation>Respecter la casse</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Alt+A</source>
        <translation>Alt+A</translation>
    </message>
    <message>
        <source>Whole words</source>
        <translation>Mots entiers</translation>
    </message>
    <message>
        <source>Regular expression</source>
        <translation>Expression régulière</translation>
    </message>
    <message>
        <source>Search backwards</source>
        <translation>Rechercher vers le haut</translation>
    </message>
    <message>
        <source>In selection</source>
        <translation>Dans la sélection</translation>
    </message>
    <message>
        <source>Replace All</source>
        <translation>Remplacer tout</translation>
    </message>
</context>
<context>
    <name>FileChangedBar</name>
    <message>
        <source>Reload</source>
        <translation>Recharger</translation>
    </message>
    <message>
        <source>Keep Mine</source>
        <translation>Garder les miennes</translation>
    </message>
    <message>
        <source>Show Differences</source>
        <translation>Voir les différences</translation>
    </message>
    <message>
        <source>The file changed on disk.</source>
        <translation>Le fichier a changé sur le disque.</translation>
    </message>
    <message>
        <source>The file was removed or renamed away on disk; saving writes it again.</source>
        <translation>Le fichier a été supprimé ou renommé sur le disque ; l&apos;enregistrer l&apos;écrit à nouveau.</translation>
    </message>
</context>
<context>
    <name>FileSearch</name>
    <message>
        <source>grep is not found on PATH</source>
        <translation>grep est introuvable dans le PATH</translation>
    </message>
</context>
<context>
    <name>GdbBackend</name>
    <message>
        <source>gdb was not found: install the Debian package gdb to debug.</source>
        <translation>gdb est introuvable : installez le paquet Debian gdb pour déboguer.</translation>
    </message>
    <message>
        <source>No terminal for the program (%1): its output is shown with gdb&apos;s.</source>
        <translation>Pas de terminal pour le programme (%1) : sa sortie est affichée avec celle de gdb.</translation>
    </message>
    <message>
        <source>gdb could not be started: %1</source>
        <translation>gdb n&apos;a pas pu être lancé : %1</translation>
    </message>
    <message>
        <source>The program has no debug information: breakpoints and locals need a build with -g.</source>
        <translation>Le programme n&apos;a pas d&apos;informations de débogage : les points d&apos;arrêt et les variables locales demandent une construction avec -g.</translation>
    </message>
    <message>
        <source>gdb ended unexpectedly: the debugging run is over.</source>
        <translation>gdb s&apos;est terminé de façon inattendue : le débogage est fini.</translation>
    </message>
    <message>
        <source>gdb does not answer: it is ended, and the program with it.</source>
        <translation>gdb ne répond pas : il est arrêté, et le programme avec lui.</translation>
    </message>
    <message>
        <source>Not in the program</source>
        <translation>Absent du programme</translation>
    </message>
</context>
<context>
    <name>LineNumberGutter</name>
    <message>
        <source>Error: %1</source>
        <translation>Erreur : %1</translation>
    </message>
    <message>
        <source>Warning: %1</source>
        <translation>Avertissement : %1</translation>
    </message>
    <message>
        <source>Note: %1</source>
        <translation>Note : %1</translation>
    </message>
    <message>
        <source>Breakpoint not placed: %1</source>
        <translation>Point d&apos;arrêt non posé : %1</translation>
    </message>
</context>
<context>
    <name>LocatePopup</name>
    <message>
        <source>File name, :symbol, @symbol of the document, line number</source>
        <translation>Nom de fichier, :symbole, @symbole du document, numéro de ligne</translation>
    </message>
    <message>
        <source>No file is named so.</source>
        <translation>Aucun fichier ne porte ce nom.</translation>
    </message>
    <message>
        <source>Go to line %1, column %2</source>
        <translation>Aller à la ligne %1, colonne %2</translation>
    </message>
    <message>
        <source>Go to line %1</source>
        <translation>Aller à la ligne %1</translation>
    </message>
    <message>
        <source>Asking clangd...</source>
        <translation>Question posée à clangd...</translation>
    </message>
</context>
<context>
    <name>OutlineDock</name>
    <message>
        <source>Outline</source>
        <translation>Plan</translation>
    </message>
    <message>
        <source>Module</source>
        <translation>Module</translation>
    </message>
    <message>
        <source>Namespace</source>
        <translation>Espace de noms</translation>
    </message>
    <message>
        <source>Class</source>
        <translation>Classe</translation>
    </message>
    <message>
        <source>Method</source>
        <translation>Méthode</translation>
    </message>
    <message>
        <source>Property</source>
        <translation>Propriété</translation>
    </message>
    <message>
        <source>Field</source>
        <translation>Champ</translation>
    </message>
    <message>
        <source>Constructor</source>
        <translation>Constructeur</translation>
    </message>
    <message>
        <source>Enum</source>
        <translation>Énumération</translation>
    </message>
    <message>
        <source>Interface</source>
        <translation>Interface</translation>
    </message>
    <message>
        <source>Function</source>
        <translation>Fonction</translation>
    </message>
    <message>
        <source>Variable</source>
        <translation>Variable</translation>
    </message>
    <message>
        <source>Constant</source>
        <translation>Constante</translation>
    </message>
    <message>
        <source>Enumerator</source>
        <translation>Énumérateur</translation>
    </message>
    <message>
        <source>Struct</source>
        <translation>Structure</translation>
    </message>
    <message>
        <source>Type parameter</source>
        <translation>Paramètre de type</translation>
    </message>
    <message>
        <source>Symbol</source>
        <translation>Symbole</translation>
    </message>
</context>
<context>
    <name>ProjectDock</name>
    <message>
        <source>Project</source>
        <translation>Projet</translation>
    </message>
    <message>
        <source>Filter</source>
        <translation>Filtrer</translation>
    </message>
    <message>
        <source>Sources</source>
        <translation>Sources</translation>
    </message>
    <message>
        <source>Headers</source>
        <translation>En-têtes</translation>
    </message>
    <message>
        <source>Forms</source>
        <translation>Formulaires</translation>
    </message>
    <message>
        <source>Resources</source>
        <translation>Ressources</translation>
    </message>
    <message>
        <source>Translations</source>
        <translation>Traductions</translation>
    </message>
    <message>
        <source>Other</source>
        <translation>Autres</translation>
    </message>
</context>
<context>
    <name>ProjectSession</name>
    <message>
        <source>A tool is still running: the command was not started.</source>
        <translation>Un outil est encore en cours : la commande n&apos;a pas été lancée.</translation>
    </message>
    <message>
        <source>A CMake project needs no project file: CMakeLists.txt describes it.</source>
        <translation>Un projet CMake n&apos;a pas besoin de fichier projet : CMakeLists.txt le décrit.</translation>
    </message>
    <message>
        <source>The configuration failed: the project is not built.</source>
        <translation>La configuration a échoué : le projet n&apos;est pas construit.</translation>
    </message>
    <message>
        <source>Build cancelled: %1 could not be saved</source>
        <translation>Construction annulée : %1 n&apos;a pas pu être enregistré</translation>
    </message>
    <message>
        <source>Run will follow when the running tool has finished.</source>
        <translation>L&apos;exécution suivra la fin de l&apos;outil en cours.</translation>
    </message>
</context>
<context>
    <name>RecoveryDialog</name>
    <message>
        <source>Recover Unsaved Edits</source>
        <translation>Récupérer les modifications non enregistrées</translation>
    </message>
    <message>
        <source>Tessaly ended without saving these documents. Their edits can be recovered; the files on disk are not touched until you save.</source>
        <translation>Tessaly s&apos;est arrêté sans enregistrer ces documents. Leurs modifications peuvent être récupérées ; les fichiers sur le disque ne changent pas tant que vous n&apos;enregistrez pas.</translation>
    </message>
    <message>
        <source>Document</source>
        <translation>Document</translation>
    </message>
    <message>
        <source>Folder</source>
        <translation>Dossier</translation>
    </message>
    <message>
        <source>Last edit</source>
        <translation>Dernière modification</translation>
    </message>
    <message>
        <source>Lines that differ</source>
        <translation>Lignes différentes</translation>
    </message>
    <message>
        <source>Note</source>
        <translation>Remarque</translation>
    </message>
    <message>
        <source>Recover</source>
        <translation>Récupérer</translation>
    </message>
    <message>
        <source>Show Differences</source>
        <translation>Voir les différences</translation>
    </message>
    <message>
        <source>Discard</source>
        <translation>Abandonner</translation>
    </message>
    <message>
        <source>Recover All</source>
        <translation>Tout récupérer</translation>
    </message>
    <message>
        <source>Discard All</source>
        <translation>Tout abandonner</translation>
    </message>
    <message>
        <source>Later</source>
        <translation>Plus tard</translation>
    </message>
    <message>
        <source>The documents are offered again at the next start.</source>
        <translation>Les documents seront proposés à nouveau au prochain démarrage.</translation>
    </message>
    <message>
        <source>(untitled)</source>
        <translation>(sans titre)</translation>
    </message>
    <message>
        <source>No longer on disk</source>
        <translation>N&apos;est plus sur le disque</translation>
    </message>
    <message>
        <source>Changed on disk since</source>
        <translation>A changé sur le disque depuis</translation>
    </message>
</context>
<context>
    <name>TessalyWindow</name>
    <message>
        <source>Reading Qt configuration</source>
        <translation>Lecture de la configuration de Qt</translation>
    </message>
    <message>
        <source>Impossible to read </source>
        <translation>Impossible de lire </translation>
    </message>
    <message>
        <source>Reading preferences</source>
        <translation>Lecture des préférences</translation>
    </message>
    <message>
        <source>&amp;New</source>
        <translation>&amp;Nouveau</translation>
    </message>
    <message>
        <source>Ctrl+N</source>
        <translation>Ctrl+N</translation>
    </message>
    <message>
        <source>Create a new file</source>
        <translation>Créer un nouveau fichier</translation>
    </message>
    <message>
        <source>&amp;Open...</source>
        <translation>&amp;Ouvrir...</translation>
    </message>
    <message>
        <source>Ctrl+O</source>
        <translation>Ctrl+O</translation>
    </message>
    <message>
        <source>Open an existing file</source>
        <translation>Ouvrir un fichier existant</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>&amp;Enregistrer</translation>
    </message>
    <message>
        <source>Ctrl+S</source>
        <translation>Ctrl+S</translation>
    </message>
    <message>
        <source>Save the document to disk</source>
        <translation>Enregistrer le document sur le disque</translation>
    </message>
    <message>
        <source>Save &amp;As...</source>
        <translation>Enregistrer &amp;sous...</translation>
    </message>
    <message>
        <source>Save the document under a new name</source>
        <translation>Enregistrer le document sous un nouveau nom</translation>
    </message>
    <message>
        <source>Reopen as UTF-8</source>
        <translation>Rouvrir en UTF-8</translation>
    </message>
    <message>
        <source>Read the document&apos;s file again as UTF-8</source>
        <translation>Relire le fichier du document en UTF-8</translation>
    </message>
    <message>
        <source>Reopen as ISO 8859-1</source>
        <translation>Rouvrir en ISO 8859-1</translation>
    </message>
    <message>
        <source>Read the document&apos;s file again as ISO 8859-1</source>
        <translation>Relire le fichier du document en ISO 8859-1</translation>
    </message>
    <message>
        <source>Mixed line ends</source>
        <translation>Fins de ligne mélangées</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>&amp;Quitter</translation>
    </message>
    <message>
        <source>Ctrl+Q</source>
        <translation>Ctrl+Q</translation>
    </message>
    <message>
        <source>Exit the application</source>
        <translation>Quitter l&apos;application</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Ctrl+Z</source>
        <translation>Ctrl+Z</translation>
    </message>
    <message>
        <source>Annul the last editing operations</source>
        <translation>Annuler les dernières modifications</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>Rétablir</translation>
    </message>
    <message>
        <source>Ctrl+Y</source>
        <translation>Ctrl+Y</translation>
    </message>
    <message>
        <source>Annul the last undo operation</source>
        <translation>Rétablir la dernière opération annulée</translation>
    </message>
    <message>
        <source>Cu&amp;t</source>
        <translation>Co&amp;uper</translation>
    </message>
    <message>
        <source>Ctrl+X</source>
        <translation>Ctrl+X</translation>
    </message>
    <message>
        <source>Cut the current selection&apos;s contents to the clipboard</source>
        <translation>Couper la sélection vers le presse-papiers</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>&amp;Copier</translation>
    </message>
    <message>
        <source>Ctrl+C</source>
        <translation>Ctrl+C</translation>
    </message>
    <message>
        <source>Copy the current selection&apos;s contents to the clipboard</source>
        <translation>Copier la sélection dans le presse-papiers</translation>
    </message>
    <message>
        <source>&amp;Paste</source>
        <translation>C&amp;oller</translation>
    </message>
    <message>
        <source>Ctrl+V</source>
        <translation>Ctrl+V</translation>
    </message>
    <message>
        <source>Paste the clipboard&apos;s contents into the current selection</source>
        <translation>Coller le contenu du presse-papiers à la place de la sélection</translation>
    </message>
    <message>
        <source>Find...</source>
        <translation>Rechercher...</translation>
    </message>
    <message>
        <source>Ctrl+F</source>
        <translation>Ctrl+F</translation>
    </message>
    <message>
        <source>Search for a word or an expression in the active window</source>
        <translation>Rechercher un mot ou une expression dans la fenêtre active</translation>
    </message>
    <message>
        <source>Replace...</source>
        <translation>Remplacer...</translation>
    </message>
    <message>
        <source>Ctrl+R</source>
        <translation>Ctrl+H</translation>
    </message>
    <message>
        <source>Replace word(s) by other(s) in the active window</source>
        <translation>Remplacer des mots par d&apos;autres dans la fenêtre active</translation>
    </message>
    <message>
        <source>Repeat Find/Replace</source>
        <translation>Répéter Rechercher/Remplacer</translation>
    </message>
    <message>
        <source>F3</source>
        <translation>F3</translation>
    </message>
    <message>
        <source>Repeat the last Find or Replace action</source>
        <translation>Répéter la dernière recherche ou le dernier remplacement</translation>
    </message>
    <message>
        <source>Go to line...</source>
        <translation>Aller à la ligne...</translation>
    </message>
    <message>
        <source>F5</source>
        <translation>F5</translation>
    </message>
    <message>
        <source>Go to the line number xx in the active window</source>
        <translation>Aller à la ligne numéro xx dans la fenêtre active</translation>
    </message>
    <message>
        <source>Cl&amp;ose</source>
        <translation>&amp;Fermer</translation>
    </message>
    <message>
        <source>Ctrl+F4</source>
        <translation>Ctrl+F4</translation>
    </message>
    <message>
        <source>Close the active window</source>
        <translation>Fermer la fenêtre active</translation>
    </message>
    <message>
        <source>Close &amp;All</source>
        <translation>Fermer &amp;tout</translation>
    </message>
    <message>
        <source>Close all the windows</source>
        <translation>Fermer toutes les fenêtres</translation>
    </message>
    <message>
        <source>&amp;Tile</source>
        <translation>&amp;Mosaïque</translation>
    </message>
    <message>
        <source>Tile the windows</source>
        <translation>Disposer les fenêtres en mosaïque</translation>
    </message>
    <message>
        <source>Horizontal Tile</source>
        <translation>Mosaïque horizontale</translation>
    </message>
    <message>
        <source>Tile the windows horizontaly</source>
        <translation>Disposer les fenêtres les unes au-dessus des autres</translation>
    </message>
    <message>
        <source>&amp;Cascade</source>
        <translation>&amp;Cascade</translation>
    </message>
    <message>
        <source>Cascade the windows</source>
        <translation>Disposer les fenêtres en cascade</translation>
    </message>
    <message>
        <source>Arrange &amp;icons</source>
        <translation>Réorganiser les &amp;icônes</translation>
    </message>
    <message>
        <source>Arrange the icons</source>
        <translation>Réorganiser les icônes</translation>
    </message>
    <message>
        <source>Ne&amp;xt</source>
        <translation>&amp;Suivante</translation>
    </message>
    <message>
        <source>Ctrl+F6</source>
        <translation>Ctrl+F6</translation>
    </message>
    <message>
        <source>Move the focus to the next window</source>
        <translation>Passer à la fenêtre suivante</translation>
    </message>
    <message>
        <source>Pre&amp;vious</source>
        <translation>&amp;Précédente</translation>
    </message>
    <message>
        <source>Ctrl+Shift+F6</source>
        <translation>Ctrl+Shift+F6</translation>
    </message>
    <message>
        <source>Move the focus to the previous window</source>
        <translation>Passer à la fenêtre précédente</translation>
    </message>
    <message>
        <source>Project directory ...</source>
        <translation>Répertoire du projet ...</translation>
    </message>
    <message>
        <source>Select the directory where files are put</source>
        <translation>Choisir le répertoire où se trouvent les fichiers</translation>
    </message>
    <message>
        <source>Project file</source>
        <translation>Fichier projet</translation>
    </message>
    <message>
        <source>Generate the .pro file</source>
        <translation>Générer le fichier .pro</translation>
    </message>
    <message>
        <source>Makefile</source>
        <translation>Makefile</translation>
    </message>
    <message>
        <source>Generate the Makefile files</source>
        <translation>Générer les fichiers Makefile</translation>
    </message>
    <message>
        <source>Build</source>
        <translation>Construire</translation>
    </message>
    <message>
        <source>F8</source>
        <translation>F8</translation>
    </message>
    <message>
        <source>Build the project, create the exe file</source>
        <translation>Construire le projet, créer l&apos;exécutable</translation>
    </message>
    <message>
        <source>Build and Run</source>
        <translation>Construire et exécuter</translation>
    </message>
    <message>
        <source>F9</source>
        <translation>F9</translation>
    </message>
    <message>
        <source>Builds and runs the exe file created</source>
        <translation>Construit le projet et exécute le programme créé</translation>
    </message>
    <message>
        <source>Run</source>
        <translation>Exécuter</translation>
    </message>
    <message>
        <source>F10</source>
        <translation>F10</translation>
    </message>
    <message>
        <source>Runs the exe file created previously by Build</source>
        <translation>Exécute le programme créé auparavant par Construire</translation>
    </message>
    <message>
        <source>Clear messages window</source>
        <translation>Effacer la fenêtre des messages</translation>
    </message>
    <message>
        <source>Clear the text of the compiler messages window</source>
        <translation>Effacer le texte de la fenêtre des messages du compilateur</translation>
    </message>
    <message>
        <source>Shows or hides the compiler messages window</source>
        <translation>Affiche ou masque la fenêtre des messages du compilateur</translation>
    </message>
    <message>
        <source>Shows or hides the File toolbar</source>
        <translation>Affiche ou masque la barre d&apos;outils Fichier</translation>
    </message>
    <message>
        <source>Shows or hides the Edit toolbar</source>
        <translation>Affiche ou masque la barre d&apos;outils Édition</translation>
    </message>
    <message>
        <source>Shows or hides the Project toolbar</source>
        <translation>Affiche ou masque la barre d&apos;outils Projet</translation>
    </message>
    <message>
        <source>Qt Assistant</source>
        <translation>Qt Assistant</translation>
    </message>
    <message>
        <source>Launch Qt Assistant</source>
        <translation>Lancer Qt Assistant</translation>
    </message>
    <message>
        <source>Qt Designer</source>
        <translation>Qt Designer</translation>
    </message>
    <message>
        <source>Launch Qt Designer</source>
        <translation>Lancer Qt Designer</translation>
    </message>
    <message>
        <source>Qt Linguist</source>
        <translation>Qt Linguist</translation>
    </message>
    <message>
        <source>Launch Qt Linguist</source>
        <translation>Lancer Qt Linguist</translation>
    </message>
    <message>
        <source>Translations files</source>
        <translation>Fichiers de traduction</translation>
    </message>
    <message>
        <source>Generate or Update the translations files</source>
        <translation>Générer ou mettre à jour les fichiers de traduction</translation>
    </message>
    <message>
        <source>Preferences Tessaly</source>
        <translation>Préférences de Tessaly</translation>
    </message>
    <message>
        <source>User preferences for Tessaly (working directory ...)</source>
        <translation>Préférences de l&apos;utilisateur pour Tessaly (répertoire de travail ...)</translation>
    </message>
    <message>
        <source>Configure Tessaly</source>
        <translation>Configurer Tessaly</translation>
    </message>
    <message>
        <source>Configure Tessaly (Qt Dir ...)</source>
        <translation>Configurer Tessaly (répertoire de Qt ...)</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Aide</translation>
    </message>
    <message>
        <source>F1</source>
        <translation>F1</translation>
    </message>
    <message>
        <source>Show the application&apos;s help manual</source>
        <translation>Afficher le manuel d&apos;aide de l&apos;application</translation>
    </message>
    <message>
        <source>&amp;About</source>
        <translation>À &amp;propos</translation>
    </message>
    <message>
        <source>Show the application&apos;s About box</source>
        <translation>Afficher la boîte À propos de l&apos;application</translation>
    </message>
    <message>
        <source>About &amp;Qt</source>
        <translation>À propos de &amp;Qt</translation>
    </message>
    <message>
        <source>Show the Qt library&apos;s About box</source>
        <translation>Afficher la boîte À propos de la bibliothèque Qt</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Fichier</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>É&amp;dition</translation>
    </message>
    <message>
        <source>&amp;Window</source>
        <translation>Fe&amp;nêtre</translation>
    </message>
    <message>
        <source>File toolbar</source>
        <translation>Barre d&apos;outils Fichier</translation>
    </message>
    <message>
        <source>Edit toolbar</source>
        <translation>Barre d&apos;outils Édition</translation>
    </message>
    <message>
        <source>Project toolbar</source>
        <translation>Barre d&apos;outils Projet</translation>
    </message>
    <message>
        <source>Tessaly </source>
        <translation>Tessaly </translation>
    </message>
    <message>
        <source>To use the Project commands, first execute the Tools/Configure Tessaly </source>
        <translation>Pour utiliser les commandes du menu Projet, exécutez d&apos;abord la commande Outils/Configurer Tessaly </translation>
    </message>
    <message>
        <source>command
in order to define the Qt Version and some environment variables</source>
        <translation>
afin de définir la version de Qt et quelques variables d&apos;environnement</translation>
    </message>
    <message>
        <source>Compiler messages - Qt</source>
        <translation>Messages du compilateur - Qt</translation>
    </message>
    <message>
        <source>File loaded</source>
        <translation>Fichier chargé</translation>
    </message>
    <message>
        <source>Ready</source>
        <translation>Prêt</translation>
    </message>
    <message>
        <source> Line : 1 - Col : 1 </source>
        <translation> Ligne : 1 - Col : 1 </translation>
    </message>
    <message>
        <source> INS </source>
        <translation> INS </translation>
    </message>
    <message>
        <source> RWR </source>
        <translation> ECR </translation>
    </message>
    <message>
        <source>&amp;%1 %2</source>
        <translation>&amp;%1 %2</translation>
    </message>
    <message>
        <source>%1 %2</source>
        <translation>%1 %2</translation>
    </message>
    <message>
        <source> Line : %1 - Col : %2 </source>
        <translation> Ligne : %1 - Col : %2 </translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Ouvrir</translation>
    </message>
    <message>
        <source>File saved</source>
        <translation>Fichier enregistré</translation>
    </message>
    <message>
        <source>Tessaly - Configuration</source>
        <translation>Tessaly - Configuration</translation>
    </message>
    <message>
        <source>Saving configuration</source>
        <translation>Enregistrement de la configuration</translation>
    </message>
    <message>
        <source>Impossible to write on </source>
        <translation>Impossible d&apos;écrire dans </translation>
    </message>
    <message>
        <source>Saving preferences</source>
        <translation>Enregistrement des préférences</translation>
    </message>
    <message>
        <source>File generated by Tessaly to save the configuration options<byte value="xd"/>
</source>
        <translation>Fichier généré par Tessaly pour enregistrer les options de configuration<byte value="xd"/>
</translation>
    </message>
    <message>
        <source>DON&apos;T MODIFY it manually<byte value="xd"/>
</source>
        <translation>NE PAS le MODIFIER à la main<byte value="xd"/>
</translation>
    </message>
    <message>
        <source>File generated by Tessaly to save the user preferences<byte value="xd"/>
</source>
        <translation>Fichier généré par Tessaly pour enregistrer les préférences de l&apos;utilisateur<byte value="xd"/>
</translation>
    </message>
    <message>
        <source>only part of the file could be written</source>
        <translation>seule une partie du fichier a pu être écrite</translation>
    </message>
    <message>
        <source>reserved line for futur preference</source>
        <translation>ligne réservée pour une préférence future</translation>
    </message>
    <message>
        <source>Tessaly - help manual</source>
        <translation>Tessaly - manuel d&apos;aide</translation>
    </message>
    <message>
        <source>About Tessaly</source>
        <translation>À propos de Tessaly</translation>
    </message>
    <message>
        <source>Tessaly version </source>
        <translation>Tessaly version </translation>
    </message>
    <message>
        <source>
Copyright 2007-2026 the Tessaly developers
The Tessaly application allows you to edit</source>
        <translation>
Copyright 2007-2026 les développeurs de Tessaly
L&apos;application Tessaly vous permet d&apos;éditer</translation>
    </message>
    <message>
        <source> C++ Files,
to invoke qmake to generate projects files and make files,
</source>
        <translation> des fichiers C++,
d&apos;appeler qmake pour générer les fichiers projet et les Makefiles,
</translation>
    </message>
    <message>
        <source>and to invoke make to generate exe files.</source>
        <translation>et d&apos;appeler make pour générer les exécutables.</translation>
    </message>
    <message>
        <source>Project name : </source>
        <translation>Nom du projet : </translation>
    </message>
    <message>
        <source>
Build system : </source>
        <translation>
Système de construction : </translation>
    </message>
    <message>
        <source>Configuration of the build folder </source>
        <translation>Configuration du dossier de construction </translation>
    </message>
    <message>
        <source> in </source>
        <translation> dans </translation>
    </message>
    <message>
        <source>Several programs (%1): running %2</source>
        <translation>Plusieurs programmes (%1) : lancement de %2</translation>
    </message>
    <message>
        <source>CMakeLists.txt names no translation file (.ts)</source>
        <translation>CMakeLists.txt ne nomme aucun fichier de traduction (.ts)</translation>
    </message>
    <message>
        <source>
Project directory : </source>
        <translation>
Répertoire du projet : </translation>
    </message>
    <message>
        <source>
Starting : </source>
        <translation>
Démarrage : </translation>
    </message>
    <message>
        <source>crashed exit</source>
        <translation>arrêt anormal</translation>
    </message>
    <message>
        <source>normal exit</source>
        <translation>fin normale</translation>
    </message>
    <message>
        <source>Process finished - exit code = </source>
        <translation>Processus terminé - code de sortie = </translation>
    </message>
    <message>
        <source> - exit status = </source>
        <translation> - état de sortie = </translation>
    </message>
    <message>
        <source>Cannot start %1: %2</source>
        <translation>Impossible de démarrer %1 : %2</translation>
    </message>
    <message>
        <source>Select first a project directory</source>
        <translation>Choisissez d&apos;abord un répertoire de projet</translation>
    </message>
    <message>
        <source> doesn&apos;t exist

Execute first the Project file command</source>
        <translation> n&apos;existe pas

Exécutez d&apos;abord la commande Fichier projet</translation>
    </message>
    <message>
        <source>Choose a project directory</source>
        <translation>Choisir un répertoire de projet</translation>
    </message>
    <message>
        <source> exits
Replace it ?</source>
        <translation> existe
Le remplacer ?</translation>
    </message>
    <message>
        <source>Creation of the project file </source>
        <translation>Création du fichier projet </translation>
    </message>
    <message>
        <source>Creation of the file </source>
        <translation>Création du fichier </translation>
    </message>
    <message>
        <source>Makefile doesn&apos;t exist

Execute first the Makefile command</source>
        <translation>Makefile n&apos;existe pas

Exécutez d&apos;abord la commande Makefile</translation>
    </message>
    <message>
        <source>Building the project </source>
        <translation>Construction du projet </translation>
    </message>
    <message>
        <source> - Creating the project exe file </source>
        <translation> - Création de l&apos;exécutable </translation>
    </message>
    <message>
        <source>Run project</source>
        <translation>Exécuter le projet</translation>
    </message>
    <message>
        <source>
This file doesn&apos;t exist !</source>
        <translation>
Ce fichier n&apos;existe pas !</translation>
    </message>
    <message>
        <source>Generating or Updating translation files for </source>
        <translation>Génération ou mise à jour des fichiers de traduction de </translation>
    </message>
    <message>
        <source>distcc: 1 host</source>
        <translation>distcc : 1 hôte</translation>
    </message>
    <message>
        <source>distcc: %1 hosts</source>
        <translation>distcc : %1 hôtes</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Arrêter</translation>
    </message>
    <message>
        <source>Stop the running tool and every program it started</source>
        <translation>Arrêter l&apos;outil en cours et tous les programmes qu&apos;il a lancés</translation>
    </message>
    <message>
        <source>Ctrl+Pause</source>
        <translation>Ctrl+Pause</translation>
    </message>
    <message>
        <source>Shift+F8</source>
        <translation>Shift+F8</translation>
    </message>
    <message>
        <source>there is not enough memory to hold it</source>
        <translation>la mémoire ne suffit pas à le contenir</translation>
    </message>
    <message>
        <source>&amp;Project</source>
        <translation>&amp;Projet</translation>
    </message>
    <message>
        <source>&amp;Tools</source>
        <translation>&amp;Outils</translation>
    </message>
    <message>
        <source>
It was built with Qt %1</source>
        <translation>
Elle a été construite avec Qt %1</translation>
    </message>
    <message>
        <source>
and runs on Qt %1.</source>
        <translation>
et fonctionne avec Qt %1.</translation>
    </message>
    <message>
        <source>%1 holds files that CMake did not make.
Configure the project there all the same ?</source>
        <translation>%1 contient des fichiers que CMake n&apos;a pas créés.
Configurer quand même le projet à cet endroit ?</translation>
    </message>
    <message>
        <source>Tessaly found Qt %1 in %2 and uses it for the Project commands.
To use another Qt, choose Tools / Configure Tessaly.</source>
        <translation>Tessaly a trouvé Qt %1 dans %2 et l&apos;utilise pour les commandes du menu Projet.
Pour utiliser un autre Qt, choisissez Outils / Configurer Tessaly.</translation>
    </message>
    <message>
        <source>Find in Files...</source>
        <translation>Rechercher dans les fichiers...</translation>
    </message>
    <message>
        <source>Ctrl+Shift+F</source>
        <translation>Ctrl+Shift+F</translation>
    </message>
    <message>
        <source>Search for a text in the files of a folder</source>
        <translation>Rechercher un texte dans les fichiers d&apos;un répertoire</translation>
    </message>
    <message>
        <source>Case sensitive</source>
        <translation>Respecter la casse</translation>
    </message>
    <message>
        <source>Whole words</source>
        <translation>Mots entiers</translation>
    </message>
    <message>
        <source>Regular expression</source>
        <translation>Expression régulière</translation>
    </message>
    <message>
        <source>Browse...</source>
        <translation>Parcourir...</translation>
    </message>
    <message>
        <source>Tessaly - Find in Files</source>
        <translation>Tessaly - Rechercher dans les fichiers</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Find in Files</source>
        <translation>Rechercher dans les fichiers</translation>
    </message>
    <message>
        <source>Text to find :</source>
        <translation>Texte à rechercher :</translation>
    </message>
    <message>
        <source>In the folder :</source>
        <translation>Dans le répertoire :</translation>
    </message>
    <message>
        <source>File names :</source>
        <translation>Noms de fichiers :</translation>
    </message>
    <message>
        <source>Give a text to find.</source>
        <translation>Donnez un texte à rechercher.</translation>
    </message>
    <message>
        <source>Invalid regular expression: %1 at offset %2</source>
        <translation>Expression régulière invalide : %1 à la position %2</translation>
    </message>
    <message>
        <source>The folder %1 does not exist.</source>
        <translation>Le répertoire %1 n&apos;existe pas.</translation>
    </message>
    <message>
        <source>
Find in Files : &quot;%1&quot; in %2</source>
        <translation>
Recherche dans les fichiers : &quot;%1&quot; dans %2</translation>
    </message>
    <message>
        <source>Search stopped by the user</source>
        <translation>Recherche arrêtée par l&apos;utilisateur</translation>
    </message>
    <message>
        <source>1 match</source>
        <translation>1 occurrence</translation>
    </message>
    <message>
        <source>%1 matches</source>
        <translation>%1 occurrences</translation>
    </message>
    <message>
        <source>1 file</source>
        <translation>1 fichier</translation>
    </message>
    <message>
        <source>%1 files</source>
        <translation>%1 fichiers</translation>
    </message>
    <message>
        <source>%1 in %2</source>
        <translation>%1 dans %2</translation>
    </message>
    <message>
        <source>&amp;Clear list</source>
        <translation>&amp;Vider la liste</translation>
    </message>
    <message>
        <source>Forget the files opened lately</source>
        <translation>Oublier les fichiers ouverts dernièrement</translation>
    </message>
    <message>
        <source>Zoom In</source>
        <translation>Zoom avant</translation>
    </message>
    <message>
        <source>Show the text of the active window larger</source>
        <translation>Afficher plus grand le texte de la fenêtre active</translation>
    </message>
    <message>
        <source>Ctrl++</source>
        <translation>Ctrl++</translation>
    </message>
    <message>
        <source>Ctrl+=</source>
        <translation>Ctrl+=</translation>
    </message>
    <message>
        <source>Zoom Out</source>
        <translation>Zoom arrière</translation>
    </message>
    <message>
        <source>Ctrl+-</source>
        <translation>Ctrl+-</translation>
    </message>
    <message>
        <source>Show the text of the active window smaller</source>
        <translation>Afficher plus petit le texte de la fenêtre active</translation>
    </message>
    <message>
        <source>Normal Size</source>
        <translation>Taille normale</translation>
    </message>
    <message>
        <source>Ctrl+0</source>
        <translation>Ctrl+0</translation>
    </message>
    <message>
        <source>Show the text of the active window at its normal size</source>
        <translation>Afficher le texte de la fenêtre active à sa taille normale</translation>
    </message>
    <message>
        <source>Open &amp;Recent</source>
        <translation>Fichiers &amp;récents</translation>
    </message>
    <message>
        <source>Next error or warning</source>
        <translation>Erreur ou avertissement suivant</translation>
    </message>
    <message>
        <source>F6</source>
        <translation>F6</translation>
    </message>
    <message>
        <source>Go to the next error or warning of the compiler messages window</source>
        <translation>Aller à l&apos;erreur ou à l&apos;avertissement suivant de la fenêtre des messages du compilateur</translation>
    </message>
    <message>
        <source>Previous error or warning</source>
        <translation>Erreur ou avertissement précédent</translation>
    </message>
    <message>
        <source>Shift+F6</source>
        <translation>Shift+F6</translation>
    </message>
    <message>
        <source>Go to the previous error or warning of the compiler messages window</source>
        <translation>Aller à l&apos;erreur ou à l&apos;avertissement précédent de la fenêtre des messages du compilateur</translation>
    </message>
    <message>
        <source>No error or warning after this one in the compiler messages window</source>
        <translation>Aucune erreur ni aucun avertissement après celui-ci dans la fenêtre des messages du compilateur</translation>
    </message>
    <message>
        <source>No error or warning before this one in the compiler messages window</source>
        <translation>Aucune erreur ni aucun avertissement avant celui-ci dans la fenêtre des messages du compilateur</translation>
    </message>
    <message>
        <source>Go to Definition</source>
        <translation>Aller à la définition</translation>
    </message>
    <message>
        <source>F2</source>
        <translation>F2</translation>
    </message>
    <message>
        <source>Go to the definition of the name under the cursor</source>
        <translation>Aller à la définition du nom sous le curseur</translation>
    </message>
    <message>
        <source>Go to Declaration</source>
        <translation>Aller à la déclaration</translation>
    </message>
    <message>
        <source>Shift+F2</source>
        <translation>Shift+F2</translation>
    </message>
    <message>
        <source>Go to the declaration of the name under the cursor</source>
        <translation>Aller à la déclaration du nom sous le curseur</translation>
    </message>
    <message>
        <source>Switch Header/Source</source>
        <translation>Basculer en-tête/source</translation>
    </message>
    <message>
        <source>F4</source>
        <translation>F4</translation>
    </message>
    <message>
        <source>Open the header of a source file, or the source of a header</source>
        <translation>Ouvrir l&apos;en-tête d&apos;un fichier source, ou le source d&apos;un en-tête</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>Retour</translation>
    </message>
    <message>
        <source>Alt+Left</source>
        <translation>Alt+Left</translation>
    </message>
    <message>
        <source>Go back to where the last jump started</source>
        <translation>Revenir là où le dernier saut a commencé</translation>
    </message>
    <message>
        <source>Complete</source>
        <translation>Compléter</translation>
    </message>
    <message>
        <source>Ctrl+Space</source>
        <translation>Ctrl+Space</translation>
    </message>
    <message>
        <source>Show what the code model offers to complete the word</source>
        <translation>Montrer ce que le modèle du code propose pour compléter le mot</translation>
    </message>
    <message>
        <source>No definition found</source>
        <translation>Aucune définition trouvée</translation>
    </message>
    <message>
        <source>No matching header or source</source>
        <translation>Aucun en-tête ou source correspondant</translation>
    </message>
    <message>
        <source>Process finished - stopped by the user</source>
        <translation>Processus terminé - arrêté par l&apos;utilisateur</translation>
    </message>
    <message>
        <source>Project directory</source>
        <translation>Répertoire du projet</translation>
    </message>
    <message>
        <source>A tool is still running in the project %1.
Stop it and choose another project directory ?</source>
        <translation>Un outil s&apos;exécute encore dans le projet %1.
L&apos;arrêter et choisir un autre répertoire de projet ?</translation>
    </message>
    <message>
        <source>Stop the tool</source>
        <translation>Arrêter l&apos;outil</translation>
    </message>
    <message>
        <source>Qt version (example : %1) :</source>
        <translation>Version de Qt (exemple : %1) :</translation>
    </message>
    <message>
        <source>QTDIR (ex %1) :</source>
        <translation>QTDIR (ex. %1) :</translation>
    </message>
    <message>
        <source>QMAKESPEC (ex %1) :</source>
        <translation>QMAKESPEC (ex. %1) :</translation>
    </message>
    <message>
        <source>MinGW path (ex %1) :</source>
        <translation>Dossier de MinGW (ex. %1) :</translation>
    </message>
    <message>
        <source>Compiler path (ex %1) :</source>
        <translation>Dossier du compilateur (ex. %1) :</translation>
    </message>
    <message>
        <source>Locate...</source>
        <translation>Localiser...</translation>
    </message>
    <message>
        <source>Ctrl+K</source>
        <translation>Ctrl+K</translation>
    </message>
    <message>
        <source>Go to a file of the project by a part of its name, a symbol, or a line</source>
        <translation>Aller à un fichier du projet par une partie de son nom, à un symbole ou à une ligne</translation>
    </message>
    <message>
        <source>Find References</source>
        <translation>Rechercher les références</translation>
    </message>
    <message>
        <source>Ctrl+Shift+U</source>
        <translation>Ctrl+Shift+U</translation>
    </message>
    <message>
        <source>List where the name under the cursor is used in the compiler messages window</source>
        <translation>Lister dans la fenêtre des messages du compilateur les endroits où le nom sous le curseur est utilisé</translation>
    </message>
    <message>
        <source>Opening %1 in %2</source>
        <translation>Ouverture de %1 dans %2</translation>
    </message>
    <message>
        <source>clangd gives the symbols; it is off in Tools &gt; Preferences.</source>
        <translation>clangd donne les symboles ; il est désactivé dans Outils &gt; Préférences.</translation>
    </message>
    <message>
        <source>clangd gives the symbols; it is not running for this document (is the package clangd installed?).</source>
        <translation>clangd donne les symboles ; il ne fonctionne pas pour ce document (le paquet clangd est-il installé ?).</translation>
    </message>
    <message>
        <source>No document is open.</source>
        <translation>Aucun document n&apos;est ouvert.</translation>
    </message>
    <message>
        <source>No symbol of the project is named so.</source>
        <translation>Aucun symbole du projet ne porte ce nom.</translation>
    </message>
    <message>
        <source>No symbol of the document is named so.</source>
        <translation>Aucun symbole du document ne porte ce nom.</translation>
    </message>
    <message>
        <source>The outline lists the symbols of a C or C++ document.</source>
        <translation>Le plan liste les symboles d&apos;un document C ou C++.</translation>
    </message>
    <message>
        <source>clangd gives the outline; it is off in Tools &gt; Preferences.</source>
        <translation>clangd donne le plan ; il est désactivé dans Outils &gt; Préférences.</translation>
    </message>
    <message>
        <source>clangd gives the outline; it is not running for this document (is the package clangd installed?).</source>
        <translation>clangd donne le plan ; il ne fonctionne pas pour ce document (le paquet clangd est-il installé ?).</translation>
    </message>
    <message>
        <source>Find References needs clangd, which is off or missing for this document.</source>
        <translation>Rechercher les références demande clangd, désactivé ou absent pour ce document.</translation>
    </message>
    <message>
        <source>
Find References : &quot;%1&quot;</source>
        <translation>
Recherche des références : &quot;%1&quot;</translation>
    </message>
    <message>
        <source>1 reference</source>
        <translation>1 référence</translation>
    </message>
    <message>
        <source>%1 references</source>
        <translation>%1 références</translation>
    </message>
    <message>
        <source>; one line had more than %1 matches, only its first %1 are shown</source>
        <translation> ; une ligne avait plus de %1 occurrences, seules ses %1 premières sont affichées</translation>
    </message>
    <message>
        <source>; %1 lines had more than %2 matches, only their first %2 are shown</source>
        <translation> ; %1 lignes avaient plus de %2 occurrences, seules leurs %2 premières sont affichées</translation>
    </message>
    <message>
        <source>; the search stopped at %1 matches</source>
        <translation> ; la recherche s&apos;est arrêtée à %1 occurrences</translation>
    </message>
    <message>
        <source>%1 recovered</source>
        <translation>%1 récupéré</translation>
    </message>
    <message>
        <source>The differences could not be shown: %1</source>
        <translation>Les différences n&apos;ont pas pu être affichées : %1</translation>
    </message>
    <message>
        <source>%1 (on disk)</source>
        <translation>%1 (sur le disque)</translation>
    </message>
    <message>
        <source>%1 (recovered)</source>
        <translation>%1 (récupéré)</translation>
    </message>
    <message>
        <source>%1 is too large for the code model (over %2 MB): no live errors, completion or navigation in it.</source>
        <translation>%1 est trop grand pour le modèle de code (plus de %2 Mo) : ni erreurs en direct, ni complétion, ni navigation.</translation>
    </message>
    <message>
        <source>No quick fix for this line</source>
        <translation>Aucune correction rapide pour cette ligne</translation>
    </message>
    <message>
        <source>The document changed since: ask for the quick fixes again</source>
        <translation>Le document a changé depuis : demandez de nouveau les corrections rapides</translation>
    </message>
    <message>
        <source>Cannot rename: %1</source>
        <translation>Renommage impossible : %1</translation>
    </message>
    <message>
        <source>there is no name here that clangd can rename</source>
        <translation>il n&apos;y a ici aucun nom que clangd sache renommer</translation>
    </message>
    <message>
        <source>%1 is declared in %2, outside the project</source>
        <translation>%1 est déclaré dans %2, hors du projet</translation>
    </message>
    <message>
        <source>Rename Symbol</source>
        <translation>Renommer le symbole</translation>
    </message>
    <message>
        <source>New name for %1:</source>
        <translation>Nouveau nom pour %1 :</translation>
    </message>
    <message>
        <source>clangd found nothing to change</source>
        <translation>clangd n&apos;a rien trouvé à changer</translation>
    </message>
    <message>
        <source>%1 is not the project&apos;s own</source>
        <translation>%1 n&apos;appartient pas au projet</translation>
    </message>
    <message>
        <source>%1 (changes: %2)</source>
        <translation>%1 (changements : %2)</translation>
    </message>
    <message>
        <source>Rename to %1: %2 changes in these files, written when you save them.</source>
        <translation>Renommer en %1 : %2 changements dans ces fichiers, écrits à leur enregistrement.</translation>
    </message>
    <message>
        <source>Renamed to %1: Save All writes the files</source>
        <translation>Renommé en %1 : Tout enregistrer écrit les fichiers</translation>
    </message>
    <message>
        <source>%1 is not the project&apos;s own: it is open read-only.</source>
        <translation>%1 n&apos;appartient pas au projet : il est ouvert en lecture seule.</translation>
    </message>
    <message>
        <source>Format Selection</source>
        <translation>Formater la sélection</translation>
    </message>
    <message>
        <source>Ctrl+I</source>
        <translation>Ctrl+I</translation>
    </message>
    <message>
        <source>Format the selected lines, or the caret&apos;s line, with clang-format</source>
        <translation>Formater les lignes sélectionnées, ou la ligne du curseur, avec clang-format</translation>
    </message>
    <message>
        <source>Format Document</source>
        <translation>Formater le document</translation>
    </message>
    <message>
        <source>Ctrl+Shift+I</source>
        <translation>Ctrl+Shift+I</translation>
    </message>
    <message>
        <source>Format the whole document with clang-format</source>
        <translation>Formater tout le document avec clang-format</translation>
    </message>
    <message>
        <source>Comment/Uncomment</source>
        <translation>Commenter/Décommenter</translation>
    </message>
    <message>
        <source>Ctrl+/</source>
        <translation>Ctrl+/</translation>
    </message>
    <message>
        <source>Comment the selected lines out, or take their comments away</source>
        <translation>Mettre les lignes sélectionnées en commentaire, ou retirer leurs commentaires</translation>
    </message>
    <message>
        <source>Quick Fix...</source>
        <translation>Correction rapide...</translation>
    </message>
    <message>
        <source>Ctrl+.</source>
        <translation>Ctrl+.</translation>
    </message>
    <message>
        <source>Offer clangd&apos;s fixes and changes for the line of the cursor</source>
        <translation>Proposer les corrections et les changements de clangd pour la ligne du curseur</translation>
    </message>
    <message>
        <source>Rename Symbol...</source>
        <translation>Renommer le symbole...</translation>
    </message>
    <message>
        <source>Ctrl+Shift+R</source>
        <translation>Ctrl+Shift+R</translation>
    </message>
    <message>
        <source>Rename the name under the cursor across the project</source>
        <translation>Renommer le nom sous le curseur dans tout le projet</translation>
    </message>
    <message>
        <source>Save A&amp;ll</source>
        <translation>&amp;Tout enregistrer</translation>
    </message>
    <message>
        <source>Ctrl+Shift+S</source>
        <translation>Ctrl+Shift+S</translation>
    </message>
    <message>
        <source>Save every modified document</source>
        <translation>Enregistrer tous les documents modifiés</translation>
    </message>
    <message>
        <source>1 document saved</source>
        <translation>1 document enregistré</translation>
    </message>
    <message>
        <source>%1 documents saved</source>
        <translation>%1 documents enregistrés</translation>
    </message>
    <message>
        <source>Formatting needs clang-format: install the package clang-format.</source>
        <translation>Le formatage demande clang-format : installez le paquet clang-format.</translation>
    </message>
    <message>
        <source>clang-format could not format %1.</source>
        <translation>clang-format n&apos;a pas pu formater %1.</translation>
    </message>
    <message>
        <source>%1 is too large for the code model: it has no outline.</source>
        <translation>%1 est trop grand pour le modèle de code : il n&apos;a pas de plan.</translation>
    </message>
</context>
<context>
    <name>TextDiff</name>
    <message>
        <source>diff could not be started: %1</source>
        <translation>diff n&apos;a pas pu être lancé : %1</translation>
    </message>
</context>
<context>
    <name>TextDocument</name>
    <message>
        <source>document%1.txt</source>
        <translation>document%1.txt</translation>
    </message>
    <message>
        <source>MDI</source>
        <translation>MDI</translation>
    </message>
    <message>
        <source>Cannot read file %1:
%2.</source>
        <translation>Impossible de lire le fichier %1 :
%2.</translation>
    </message>
    <message>
        <source>not a regular file</source>
        <translation>ce n&apos;est pas un fichier ordinaire</translation>
    </message>
    <message>
        <source>Loading %1%: the document can be edited once it is all in</source>
        <translation>Chargement %1 % : le document pourra être modifié une fois entièrement chargé</translation>
    </message>
    <message>
        <source>Loading %1%</source>
        <translation>Chargement %1 %</translation>
    </message>
    <message>
        <source>Saving %1 as UTF-8 writes � in place of the bytes of the file that are not UTF-8, the first in line %2: they are lost.
Keep the file&apos;s encoding, ISO 8859-1, which writes them back as they were?</source>
        <translation>Enregistrer %1 en UTF-8 écrit � à la place des octets du fichier qui ne sont pas de l&apos;UTF-8, le premier à la ligne %2 : ils sont perdus.
Garder l&apos;encodage du fichier, ISO 8859-1, qui les réécrit tels qu&apos;ils étaient ?</translation>
    </message>
    <message>
        <source>Keep ISO 8859-1</source>
        <translation>Garder ISO 8859-1</translation>
    </message>
    <message>
        <source>Save as UTF-8</source>
        <translation>Enregistrer en UTF-8</translation>
    </message>
    <message>
        <source>Cannot write file %1:
the character at line %2, column %3 does not exist in ISO 8859-1. Nothing was written.</source>
        <translation>Impossible d&apos;écrire le fichier %1 :
le caractère de la ligne %2, colonne %3 n&apos;existe pas en ISO 8859-1. Rien n&apos;a été écrit.</translation>
    </message>
    <message>
        <source>Cannot write file %1:
the character at line %2, column %3 does not exist in ISO 8859-1. Nothing was written.
UTF-8 holds every character: the document can be saved as UTF-8.</source>
        <translation>Impossible d&apos;écrire le fichier %1 :
le caractère de la ligne %2, colonne %3 n&apos;existe pas en ISO 8859-1. Rien n&apos;a été écrit.
L&apos;UTF-8 contient tous les caractères : le document peut être enregistré en UTF-8.</translation>
    </message>
    <message>
        <source>Cannot write file %1:
%2.</source>
        <translation>Impossible d&apos;écrire le fichier %1 :
%2.</translation>
    </message>
    <message>
        <source>%1 changed on disk and was read again</source>
        <translation>%1 a changé sur le disque et a été relu</translation>
    </message>
    <message>
        <source>%1 changed on disk since the document read it.
Save the document over that change?</source>
        <translation>%1 a changé sur le disque depuis que le document l&apos;a lu.
Enregistrer le document par-dessus ce changement ?</translation>
    </message>
    <message>
        <source>Save Over It</source>
        <translation>Enregistrer par-dessus</translation>
    </message>
</context>
<context>
    <name>TsEditeurChild</name>
    <message>
        <source>MDI</source>
        <translation>MDI</translation>
    </message>
    <message>
        <source>Save As</source>
        <translation>Enregistrer sous</translation>
    </message>
    <message>
        <source>&apos;%1&apos; has been modified.
Do you want to save your changes?</source>
        <translation>« %1 » a été modifié.
Voulez-vous enregistrer les modifications ?</translation>
    </message>
    <message>
        <source>Find/Replace</source>
        <translation>Rechercher/Remplacer</translation>
    </message>
    <message>
        <source>&quot; not find</source>
        <translation>&quot; introuvable</translation>
    </message>
    <message>
        <source>Bytes that are not UTF-8 show as �, the first in line %1</source>
        <translation>Les octets qui ne sont pas de l&apos;UTF-8 s&apos;affichent en �, le premier à la ligne %1</translation>
    </message>
    <message>
        <source>%1 holds bytes that are not UTF-8, the first in line %2; each of them shows as �.
Saving the document as UTF-8 would write � in their place.</source>
        <translation>%1 contient des octets qui ne sont pas de l&apos;UTF-8, le premier à la ligne %2 ; chacun s&apos;affiche en �.
Enregistrer le document en UTF-8 écrirait � à leur place.</translation>
    </message>
    <message>
        <source>Invalid regular expression: %1 at offset %2</source>
        <translation>Expression régulière invalide : %1 à la position %2</translation>
    </message>
    <message>
        <source>Search wrapped</source>
        <translation>La recherche a repris à l&apos;autre bout</translation>
    </message>
    <message>
        <source>1 replacement</source>
        <translation>1 remplacement</translation>
    </message>
    <message>
        <source>%1 replacements</source>
        <translation>%1 remplacements</translation>
    </message>
    <message>
        <source>%1 — %2</source>
        <translation>%1 — %2</translation>
    </message>
    <message>
        <source>Read %1 again from the disk?
The changes made in the document are lost.</source>
        <translation>Relire %1 depuis le disque ?
Les modifications faites dans le document seront perdues.</translation>
    </message>
    <message>
        <source>Reload</source>
        <translation>Recharger</translation>
    </message>
    <message>
        <source>The differences could not be shown: %1</source>
        <translation>Les différences n&apos;ont pas pu être affichées : %1</translation>
    </message>
    <message>
        <source>%1 (on disk)</source>
        <translation>%1 (sur le disque)</translation>
    </message>
    <message>
        <source>%1 (in Tessaly)</source>
        <translation>%1 (dans Tessaly)</translation>
    </message>
    <message>
        <source>%1 is open read-only: it is not saved over.</source>
        <translation>%1 est ouvert en lecture seule : il n&apos;est pas enregistré.</translation>
    </message>
    <message>
        <source>%1 is open read-only.</source>
        <translation>%1 est ouvert en lecture seule.</translation>
    </message>
    <message>
        <source>%1 (read-only)</source>
        <translation>%1 (lecture seule)</translation>
    </message>
</context>
<context>
    <name>TsTextBrowser</name>
    <message>
        <source>&amp;Print</source>
        <translation>&amp;Imprimer</translation>
    </message>
    <message>
        <source>Ctrl+P</source>
        <translation>Ctrl+P</translation>
    </message>
    <message>
        <source>Print the displayed text</source>
        <translation>Imprimer le texte affiché</translation>
    </message>
    <message>
        <source>Print

Print the displayed text</source>
        <translation>Imprimer

Imprimer le texte affiché</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>&amp;Fermer</translation>
    </message>
    <message>
        <source>Ctrl+Q</source>
        <translation>Ctrl+Q</translation>
    </message>
    <message>
        <source>Close this window</source>
        <translation>Fermer cette fenêtre</translation>
    </message>
    <message>
        <source>Close

Close this window</source>
        <translation>Fermer

Fermer cette fenêtre</translation>
    </message>
    <message>
        <source>Forward</source>
        <translation>Suivant</translation>
    </message>
    <message>
        <source>Alt+Right</source>
        <translation>Alt+Right</translation>
    </message>
    <message>
        <source>Forward

Go to the next page
in the current navigation historic</source>
        <translation>Suivant

Aller à la page suivante
dans l&apos;historique de navigation</translation>
    </message>
    <message>
        <source>Backward</source>
        <translation>Précédent</translation>
    </message>
    <message>
        <source>Alt+Left</source>
        <translation>Alt+Left</translation>
    </message>
    <message>
        <source>Backward

Go to the previous page
in the current navigation</source>
        <translation>Précédent

Aller à la page précédente
dans la navigation en cours</translation>
    </message>
    <message>
        <source>Reload</source>
        <translation>Recharger</translation>
    </message>
    <message>
        <source>F5</source>
        <translation>F5</translation>
    </message>
    <message>
        <source>Reload

Reload the current page</source>
        <translation>Recharger

Recharger la page affichée</translation>
    </message>
    <message>
        <source>Home</source>
        <translation>Début</translation>
    </message>
    <message>
        <source>Alt+Up</source>
        <translation>Alt+Up</translation>
    </message>
    <message>
        <source>Home

Go to the first page opened
in the current navigation</source>
        <translation>Début

Aller à la première page ouverte
dans la navigation en cours</translation>
    </message>
    <message>
        <source>Toolbar</source>
        <translation>Barre d&apos;outils</translation>
    </message>
    <message>
        <source>Enable/disable the toolbar</source>
        <translation>Afficher ou masquer la barre d&apos;outils</translation>
    </message>
    <message>
        <source>Toolbar

Enable/disable the toolbar</source>
        <translation>Barre d&apos;outils

Afficher ou masquer la barre d&apos;outils</translation>
    </message>
    <message>
        <source>About</source>
        <translation>À propos</translation>
    </message>
    <message>
        <source>About the text viewer</source>
        <translation>À propos du visualiseur de texte</translation>
    </message>
    <message>
        <source>About

About the text viewer</source>
        <translation>À propos

À propos du visualiseur de texte</translation>
    </message>
    <message>
        <source>About Qt</source>
        <translation>À propos de Qt</translation>
    </message>
    <message>
        <source>About the toolkit used to develop this application</source>
        <translation>À propos de la bibliothèque utilisée pour développer cette application</translation>
    </message>
    <message>
        <source>About Qt

About the toolkit used to develop this application</source>
        <translation>À propos de Qt

À propos de la bibliothèque utilisée pour développer cette application</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Fichier</translation>
    </message>
    <message>
        <source>About the text viewer...</source>
        <translation>À propos du visualiseur de texte...</translation>
    </message>
    <message>
        <source>TsTextBrowser - Text browser
Version 0.2 for Windows</source>
        <translation>TsTextBrowser - Visualiseur de texte
Version 0.2 pour Windows</translation>
    </message>
    <message>
        <source>Copyright 2007-2026 the Tessaly developers</source>
        <translation>Copyright 2007-2026 les développeurs de Tessaly</translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>Affic&amp;hage</translation>
    </message>
    <message>
        <source>&amp;Go</source>
        <translation>A&amp;ller</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Aide</translation>
    </message>
</context>
<context>
    <name>ValuesModel</name>
    <message>
        <source>Name</source>
        <translation>Nom</translation>
    </message>
    <message>
        <source>Value</source>
        <translation>Valeur</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>Type</translation>
    </message>
</context>
</TS>
