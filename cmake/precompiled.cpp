// The one file of the object libraries that compile cmake/precompiled.h for the targets
// sharing it (CMakeLists.txt, client_share_precompiled_headers).
