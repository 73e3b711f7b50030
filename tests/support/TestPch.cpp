// The target that compiles the tests' shared precompiled header.
int main() { return 0; }
