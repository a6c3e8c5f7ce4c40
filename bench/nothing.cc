// A process that does nothing, built as build/doorhop is: the floor that
// the whole program's run is measured against.
int main() { return 0; }
