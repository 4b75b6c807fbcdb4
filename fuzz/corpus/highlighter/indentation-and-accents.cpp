	// Fragments mixing tabs, spaces and non-ASCII letters; they don't compile.
	int	tabbed;
    	mixed = f(x);
   no-break space
void café() { int intérêt; }
// Both 中 and € take three UTF-8 bytes but one QChar.
QString 中 = QStringLiteral("€");
