// velmora_plugin_check LIBRARY: loads one plug-in library the way the program will, with every symbol
// bound at once, and ends. The program runs it before it loads a library into itself for the first
// time, so a library that kills whatever loads it (a truncated file, a broken initialiser) kills only
// this process.
//
// Standard output: "ok" when the library loaded, else the loader's own error text (exit status 1).
// Anything else, a signal above all, means that loading the library ends the process that loads it.
#include <openapi/workspace.h>

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char* argv[])
{
    if (argc != 2) {
        std::fputs("usage: velmora_plugin_check LIBRARY\n", stderr);
        return 2;
    }
    // A plug-in finds the open-API library the program has loaded, wherever the plug-in lies; the
    // helper uses it too, so that it is loaded here as well and a plug-in copied away from its RUNPATH
    // loads here as it does in the program. The linker drops a library nothing refers to (the
    // compiler's default --as-needed), and an optimiser drops a store to an ordinary local: the
    // pointer itself is volatile, so the reference to the library survives every build type.
    const void* volatile openApi = &Workspace::staticMetaObject;
    static_cast<void>(openApi);
    void* library = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
        const char* error = dlerror();
        std::fputs(error != nullptr ? error : "cannot load", stdout);
        std::fflush(stdout);
        std::_Exit(1);
    }
    std::fputs("ok", stdout);
    std::fflush(stdout);
    // Nothing of the library runs after the answer: no finaliser of it, nor a leak report of the
    // sanitizer build over what it allocated while it set up.
    std::_Exit(0);
}
