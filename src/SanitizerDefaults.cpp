// Linked into the sanitized programs only (ZD_SANITIZE): defaults of the sanitizer runtime,
// which ASAN_OPTIONS can still override.
//
// intercept_tls_get_addr=0: GCC 12's runtime takes a dynamic TLS block that malloc happens to
// place 16 bytes into a page for one of glibc 2.19 and reads the two words before it, which
// glibc no longer writes, as the block's range. The leak checker's tracer then scans that bogus
// range and dies at exit ("Tracer caught signal 11"), after a test has passed, in some runs
// and not others. Without the interceptor the runtime stops tracking those blocks itself; the
// whole test suite reports no leak that it did not report before.
extern "C" __attribute__((used, visibility("default"))) const char* __asan_default_options() {
    return "intercept_tls_get_addr=0";
}
