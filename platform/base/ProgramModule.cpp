/*
 * Tries the candidate paths in order and returns the first symbol found; the module handle is not
 * kept, so a loaded library stays loaded.
 */
#include "ProgramModule.h"

#include "AppDirectory.h"

#include <dlfcn.h>

#include <filesystem>
#include <vector>

void* LoadProgramModule(const char* fileName, const char* builtPath, const char* symbol, std::string& why)
{
    why.clear();
    std::vector<std::filesystem::path> paths;
    if (fileName)
        paths.push_back(std::filesystem::path(GetModuleFileName()).parent_path() / fileName);
    paths.emplace_back(builtPath);
    for (const std::filesystem::path& path : paths) {
        void* module = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!module) {
            // A later load failure doesn't overwrite an earlier reason; after success on the
            // second path `why` may still hold text, so test the pointer.
            if (why.empty())
                why = ::dlerror();
            continue;
        }
        if (void* entry = ::dlsym(module, symbol))
            return entry;
        why = std::string(symbol) + " is missing from " + path.string();
    }
    return nullptr;
}
