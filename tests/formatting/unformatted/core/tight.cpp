// Refused: not formatted
int  Tight( int x ){return x;}
