// assetgen: writes the game's generated content.
//   assetgen --media DIR        pictures and sounds into DIR, and the pictures again for denser
//                               screens under DIR/density/ (run by the build's `assets` target)
//   assetgen --text DIR         the committed text content (catalogues, levels, configuration,
//                               sound list, shape files, animations, layouts) into DIR
//   assetgen --sheet FILE.png   contact sheets of every picture (FILE_1.png, FILE_2.png, ...)
//   assetgen --mock N:FILE.png  level N drawn as the board lays it out (needs --media first)
//   assetgen --list FILE.md     the generated file names by group, as a Markdown list
//   assetgen --tuning FILE      the levels' tuning table (default: tools/assetgen/levels/tuning.csv)
//   assetgen --icons DIR        the application icon, 16 to 512 pixels and scalable (icon theme layout)
#include "IconArt.h"
#include "Manifest.h"
#include "MediaSets.h"
#include "TextContent.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

int main(int argc, char** argv) {
    std::string media, text, sheet, list, mock, icons;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--media") == 0) media = argv[i + 1];
        else if (std::strcmp(argv[i], "--text") == 0) text = argv[i + 1];
        else if (std::strcmp(argv[i], "--sheet") == 0) sheet = argv[i + 1];
        else if (std::strcmp(argv[i], "--list") == 0) list = argv[i + 1];
        else if (std::strcmp(argv[i], "--mock") == 0) mock = argv[i + 1];
        else if (std::strcmp(argv[i], "--tuning") == 0) setLevelTuningPath(argv[i + 1]);
        else if (std::strcmp(argv[i], "--icons") == 0) icons = argv[i + 1];
        else {
            std::fprintf(stderr, "assetgen: unknown option %s\n", argv[i]);
            return 2;
        }
    }
    if (media.empty() && text.empty() && sheet.empty() && list.empty() && mock.empty() && icons.empty()) {
        std::fprintf(stderr, "usage: assetgen [--media DIR] [--text DIR] [--sheet FILE.png] [--icons DIR]\n");
        return 2;
    }
    int failures = 0;
    // The application icon for the desktop's icon theme (installed under share/icons/hicolor).
    if (!icons.empty()) failures += drawAppIcons(icons, "org.quorbel.Quorbel");
    if (!media.empty() || !sheet.empty() || !list.empty()) {
        Manifest m(media.empty() ? std::string("/tmp/assetgen-sheet") : media);
        failures += drawMediaSets(m, !media.empty());
        failures += m.failures();
        std::printf("assetgen: %d files written to %s\n", m.count() - m.failures(), m.root().c_str());
        if (!sheet.empty()) drawContactSheet(m, sheet);
        if (!list.empty()) {
            std::string md;
            for (const auto& g : m.groups()) {
                md += "- **" + g.first + "**: ";
                for (size_t k = 0; k < g.second.size(); ++k) md += (k ? ", `" : "`") + g.second[k] + "`";
                md += "\n";
            }
            if (!writeTextFile(list[0] == '/' ? "" : ".", list, md)) ++failures;
        }
    }
    if (!text.empty()) failures += writeTextContent(text);
    if (!mock.empty() && !media.empty()) {
        const size_t colon = mock.find(':');
        drawMockBoard(media, std::atoi(mock.substr(0, colon).c_str()), colon == std::string::npos ? "mock.png" : mock.substr(colon + 1));
    }
    return failures == 0 ? 0 : 1;
}
