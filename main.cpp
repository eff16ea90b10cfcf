// BRISKELM: makes a DOOR.SYS drop file so that a door program can be started locally.
int main() { return 0; }
