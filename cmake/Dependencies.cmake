find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(nlohmann_json 3.11 REQUIRED)
find_package(GTest REQUIRED)
find_package(benchmark QUIET)
find_package(SQLite3 REQUIRED)
find_package(ICU REQUIRED COMPONENTS uc i18n)
pkg_check_modules(JSC REQUIRED IMPORTED_TARGET javascriptcoregtk-4.1)
pkg_check_modules(UUID REQUIRED IMPORTED_TARGET uuid)

# Debian's BoringSSL ships no pkg-config file and sits beside OpenSSL 3, whose
# symbols share its names: its headers come first as a system directory, and
# its libcrypto is linked by path, with an rpath so nothing else is picked up.
set(BORINGSSL_INCLUDE_DIR /usr/include/android CACHE PATH "BoringSSL headers")
set(BORINGSSL_CRYPTO_LIBRARY /usr/lib/x86_64-linux-gnu/android/libcrypto.so.0 CACHE FILEPATH "BoringSSL libcrypto")
if(NOT EXISTS ${BORINGSSL_INCLUDE_DIR}/openssl/base.h OR NOT EXISTS ${BORINGSSL_CRYPTO_LIBRARY})
  message(FATAL_ERROR "BoringSSL not found (Debian package android-libboringssl-dev)")
endif()
add_library(BoringSSL::crypto SHARED IMPORTED)
get_filename_component(BORINGSSL_LIBRARY_DIR ${BORINGSSL_CRYPTO_LIBRARY} DIRECTORY)
set_target_properties(BoringSSL::crypto PROPERTIES
  IMPORTED_LOCATION ${BORINGSSL_CRYPTO_LIBRARY}
  INTERFACE_SYSTEM_INCLUDE_DIRECTORIES ${BORINGSSL_INCLUDE_DIR}
  INTERFACE_INCLUDE_DIRECTORIES ${BORINGSSL_INCLUDE_DIR}
  INTERFACE_LINK_OPTIONS "LINKER:-rpath,${BORINGSSL_LIBRARY_DIR}")
