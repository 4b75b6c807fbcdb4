/* A comment /*/ that closes at once */ int a;
/*/ opens and closes */
int b; /* open
   still open "not a string"
   int c; */ unsigned long d = 0; // after the comment
const char *s = "/* not a comment */";
const char *t = "a" "b" /* two strings */ "c";
char q = '"'; // a lone quote
char e = '\"'; int f(int); /**/ double g;
// line comment /* with an opening marker
int h; */ stray closing marker
template<typename T> struct Box { T value; };
typedef unsigned short ushort_t;
