#include <config.h>
#if __GNUC__ >= 12 && __has_attribute(noreturn)
#define NORETURN __attribute__((noreturn))
#else
#define NORETURN
#endif
#define LOG(fmt, ...) log_line(fmt, ## __VA_ARGS__)
#if LONG_VALUE == 123456789 && __has_builtin(__builtin_expect)
void log_line(const char *fmt, ...) { }
#endif
#warning built with level LEVEL
#if LEVEL > 2
static void verbose(void) { LOG("v"); }
#else
static void quiet(void) { }
#endif
NORETURN void fail(void);
int main(void) { LOG("start %d", 1); return 0; }
