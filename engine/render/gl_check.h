// CheckGl: in debug builds, logs every pending GL error with the place it was noticed; release
// builds skip the query, which stalls a pipelined driver.
#pragma once

namespace engine {

#ifdef NDEBUG
inline void CheckGl(const char*) {}
#else
void CheckGl(const char* where);
#endif

}  // namespace engine
