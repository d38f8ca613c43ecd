# FISH_FUZZ: build the fuzz targets in tests/fuzz as libFuzzer programs. Needs clang; the whole tree is then
# built with the fuzzer's coverage and AddressSanitizer with UBSan, so use a build folder of its own:
#   cmake -S . -B build-fuzz -G Ninja -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DFISH_FUZZ=ON
option(FISH_FUZZ "Build the fuzz targets as libFuzzer programs (clang only)" OFF)
if(FISH_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "FISH_FUZZ needs clang: -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()
