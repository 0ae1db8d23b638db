#include <cstdio>
int main() { std::puts("bantovelle"); return 0; }
