// Imports one file as a whole process, nothing else, so that an import can be timed
// beside a peer program's process on the same file. Prints the number of structures
// read; exits 1 when the file was refused or could not be opened.
//   tessaform_import_process cml|sdf|cdxml FILE

#include "formats/cdxml/cdxml_format_plugin.h"
#include "formats/cml/cml_format_plugin.h"
#include "formats/mol/mol_format_plugin.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string_view>

namespace {

const core::IFormatPlugin* pluginFor(std::string_view extension)
{
    static const formats_cml::CmlFormatPlugin cml;
    static const formats_mol::MolFormatPlugin sd(formats_mol::MolFormatPlugin::Sd);
    static const formats_cdxml::CdxmlFormatPlugin cdxml;
    if (extension == "cml") {
        return &cml;
    }
    if (extension == "sdf") {
        return &sd;
    }
    if (extension == "cdxml") {
        return &cdxml;
    }
    return nullptr;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fputs("usage: tessaform_import_process cml|sdf|cdxml FILE\n", stderr);
        return 2;
    }
    const core::IFormatPlugin* plugin = pluginFor(argv[1]);
    std::ifstream file(argv[2], std::ios::binary);
    if (plugin == nullptr || !file) {
        return 2;
    }
    std::ostringstream text;
    text << file.rdbuf();
    const core::ImportResult result = plugin->importStructure(text.str());
    if (!core::succeeded(result.status)) {
        std::fprintf(stderr, "%s\n", result.message.c_str());
        return 1;
    }
    std::printf("%zu\n", result.structures.size());
    return 0;
}
