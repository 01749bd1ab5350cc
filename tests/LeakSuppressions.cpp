// Linked into every test, every fuzzer and (in a sanitizer build) the game: what LeakSanitizer
// must not count. The font and text libraries keep their configuration and caches for the whole
// process and never free them by design.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n"
           "leak:libpango-1.0.so\n"
           "leak:libpangoft2-1.0.so\n"
           "leak:libpangocairo-1.0.so\n"
           "leak:libglib-2.0.so\n"
           "leak:libgobject-2.0.so\n"
           "leak:libharfbuzz.so\n";
}
