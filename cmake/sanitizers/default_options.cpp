// Options the sanitizer runtimes read at start-up, built into the sanitizer build's programs so
// that a test run by hand behaves like one run by `make test`. Variables in the environment
// (ASAN_OPTIONS, LSAN_OPTIONS, UBSAN_OPTIONS) still override them.

extern "C" {

const char* __asan_default_options() {
    // Leak checking stays on: leaks inside system libraries are suppressed by name instead.
    return "detect_leaks=1:check_initialization_order=1:strict_init_order=1:detect_stack_use_after_return=1";
}

const char* __lsan_default_options() { return "suppressions=" COBBLER_LSAN_SUPPRESSIONS ":print_suppressions=0"; }

const char* __ubsan_default_options() { return "print_stacktrace=1:halt_on_error=1"; }

}

// Graphics drivers are loaded and unloaded at run time; a leak inside one that is already unloaded
// at exit shows only "<unknown module>", which no suppression can name. Unloading nothing keeps
// their names in the report.
extern "C" int dlclose(void*) { return 0; }
