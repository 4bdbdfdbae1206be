// olvendra-embed: turns asset files into a C++ source of byte arrays and the table that finds them.
// Usage: olvendra-embed OUTPUT.cpp { TYPE NAME VARIANT FILE }...
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    // Arguments after OUTPUT.cpp come in groups of four: argc 6 is one asset, while argc 5 is a
    // usage error with status 2.
    if (argc < 2 || (argc - 2) % 4 != 0) {
        std::fprintf(stderr, "usage: olvendra-embed OUTPUT.cpp {TYPE NAME VARIANT FILE}...\n");
        return 2;
    }
    std::ostringstream out;
    // The generated source is built in memory and the output file is opened only after every asset
    // has been read, so a failed read leaves no output.
    out << "// Generated at build time from assets/ by olvendra-embed.\n"
           "#include \"assets/EmbeddedAssets.h\"\n\nnamespace olv {\nnamespace {\n";
    // Table rows are collected apart because the table must follow every data array in the
    // generated file.
    std::ostringstream table;
    const int count = (argc - 2) / 4;
    for (int i = 0; i < count; ++i) {
        const std::string type = argv[2 + 4 * i], name = argv[3 + 4 * i], variant = argv[4 + 4 * i];
        const std::string path = argv[5 + 4 * i];
        std::ifstream in(path, std::ios::binary);
        const std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(in),
                                               std::istreambuf_iterator<char>()};
        if (!in.good() && !in.eof()) {
            std::fprintf(stderr, "olvendra-embed: cannot read %s\n", path.c_str());
            return 1;
        }
        // An empty array with no size cannot be declared in C++, so an empty file stops the run.
        if (bytes.empty()) {
            std::fprintf(stderr, "olvendra-embed: %s is missing or empty\n", path.c_str());
            return 1;
        }
        out << "const uint8_t kData" << i << "[] = {";
        for (size_t b = 0; b < bytes.size(); ++b)
            out << (b % 24 == 0 ? "\n" : "") << unsigned{bytes[b]} << ',';
        out << "\n};\n";
        // VARIANT is written without quotes, so it must be an integer the generated code can read.
        table << "    {\"" << type << "\", \"" << name << "\", " << variant << ", kData" << i
              << ", sizeof kData" << i << "},\n";
    }
    out << "} // namespace\n\nconst EmbeddedAsset kEmbeddedAssets[] = {\n"
        << table.str() << "};\nconst size_t kEmbeddedAssetCount = " << count << ";\n\n} // namespace olv\n";
    std::ofstream file(argv[1], std::ios::binary);
    file << out.str();
    if (!file) {
        std::fprintf(stderr, "olvendra-embed: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
