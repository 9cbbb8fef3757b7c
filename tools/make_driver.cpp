// Writes data/trsdrv.bin, the driver file of this program: a header text of its own in the
// first bytes and the transfer-speed constant as delivered (125) at offset 265, a 16-bit word
// with its low byte first. The driver reads only that word; the tuning test rewrites it.
// Usage: make_driver OUTFILE
#include <cstdio>
#include <string>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: make_driver OUTFILE\n", stderr);
        return 2;
    }
    std::string file(320, '\0');
    const std::string header =
        "TRSDRV  plotter driver file of trstest for the TRASOLIN K318\r\n"
        "The word at offset 0109 hex sets the pace of the transfer: after each byte the\r\n"
        "driver waits (256 - c) x 8 microseconds. Delivered with 7D hex (125).\r\n\x1A";
    file.replace(0, header.size(), header);
    file[265] = 125;
    file[266] = 0;
    std::FILE* out = std::fopen(argv[1], "wb");
    if (out == nullptr || std::fwrite(file.data(), 1, file.size(), out) != file.size() ||
        std::fclose(out) != 0) {
        std::perror(argv[1]);
        return 1;
    }
    return 0;
}
