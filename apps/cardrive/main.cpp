/*
 * Parses the options and exits with 2 on an error, 0 after help, or the app's own result.
 */
#include <cstdio>
#include <string>

#include "App.h"
#include "Options.h"

int main(int argc, char** argv) {
    std::string error;
    auto options = cardrive::app::ParseOptions(argc, argv, error);
    if (!options) {
        std::fprintf(stderr, "cardrive: %s\n", error.c_str());
        return 2;
    }
    if (options->help) {
        std::fputs(cardrive::app::UsageText(), stdout);
        return 0;
    }
    // Filled in before the options are moved into the app.
    if (options->assetsDir.empty()) options->assetsDir = cardrive::app::DefaultAssetsDir(argv[0]);
    cardrive::app::App app(std::move(*options));
    return app.Run();
}
