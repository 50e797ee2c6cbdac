// Helper program for the program runner's test. Writes what it received to
// "received.txt" in its working folder (binary, one argument a line between
// brackets, then the number of bytes on standard input), prints the lines
// "out" and "err" on its two output streams, and exits with the code given
// as its first argument.
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
  std::FILE* report = std::fopen("received.txt", "wb");
  if (report == nullptr) return 100;
  for (int i = 1; i < argc; ++i) std::fprintf(report, "[%s]\n", argv[i]);
  long inputBytes = 0;
  while (std::fgetc(stdin) != EOF) ++inputBytes;
  std::fprintf(report, "stdin %ld\n", inputBytes);
  std::fclose(report);
  std::fputs("out\n", stdout);
  std::fputs("err\n", stderr);
  return argc > 1 ? std::atoi(argv[1]) : 0;
}
