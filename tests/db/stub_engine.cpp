// A complete engine library that does nothing: every operation answers STUB_RESULT, so a test
// can tell which of several copies the loader picked. With STUB_PARTIAL only DbiInit exists.
#include "zeba_engine.h"

#pragma GCC diagnostic ignored "-Wunused-parameter"

#ifdef STUB_PARTIAL
extern "C" DBIResult DbiInit(const void* e) {
    return STUB_RESULT;
}
#else
#define STUB_DEFINE(name, params, args)                                                            \
    extern "C" DBIResult name params {                                                             \
        return STUB_RESULT;                                                                        \
    }
ZEBA_ENGINE_OPERATIONS(STUB_DEFINE)
#endif
