# Project-wide helpers: warnings and test registration.

function(kobachi_warnings target)
    if(MSVC)
        target_compile_options(${target} PRIVATE /W4 /utf-8)
    else()
        target_compile_options(${target} PRIVATE -Wall -Wextra -Wshadow -Wno-missing-field-initializers)
    endif()
endfunction()

# Windows code uses the wide API inside and the ANSI entry points only where a
# byte format is fixed; both are spelled out explicitly in the code.
macro(kobachi_windows_defaults)
    add_compile_definitions(NOMINMAX _WIN32_WINNT=0x0601 WINVER=0x0601 _WIN32_IE=0x0600 _UNICODE UNICODE)
    if(MSVC)
        add_compile_options(/utf-8)
        add_link_options(/DYNAMICBASE /NXCOMPAT)
    else()
        add_compile_options(-finput-charset=UTF-8 -fexec-charset=UTF-8)
        kobachi_release_hygiene()
    endif()
endmacro()

# What ships leaves the build machine behind: ASLR (relocations kept) and DEP
# marked in the PE header, no source or build paths in __FILE__ or debug data,
# no symbols in release files, no link time stamp.
macro(kobachi_release_hygiene)
    add_compile_options(-ffile-prefix-map=${CMAKE_SOURCE_DIR}=. -ffile-prefix-map=${CMAKE_BINARY_DIR}=.)
    add_link_options(-Wl,--dynamicbase -Wl,--nxcompat -Wl,--no-insert-timestamp)
    add_link_options($<$<CONFIG:Release,MinSizeRel>:-s>)
endmacro()

# One process per test executable: the executable itself is the test, so Wine
# starts it once however many cases it holds.
function(kobachi_add_gtest target)
    target_link_libraries(${target} PRIVATE GTest::gtest GTest::gmock)
    kobachi_warnings(${target})
    add_test(NAME ${target} COMMAND ${target} --gtest_color=no ${ARGN})
endfunction()

# A test program that runs at display scales: one ctest entry per DPI,
# <target>.<dpi>, which tools/wine-dpi runs in a Wine prefix of its own whose
# LogPixels is that DPI, with 4- and 8-pixel window frames, on a display of its
# own, so that the scale reaches no other test:
#
#   kobachi_add_dpi_gtest(<target> DPIS <dpi>... SECONDS <s>)
#
# SECONDS is the time of one entry (both frames); as for kobachi_add_gtest, an
# entry that runs four times as long, at least a minute, has hung. The entries
# take no desktop shard: each has a prefix copy and a display of its own.
function(kobachi_add_dpi_gtest target)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "SECONDS" "DPIS")
    target_link_libraries(${target} PRIVATE GTest::gtest)
    kobachi_warnings(${target})
    math(EXPR timeout "${arg_SECONDS} * 4")
    if(timeout LESS 60)
        set(timeout 60)
    endif()
    foreach(dpi IN LISTS arg_DPIS)
        add_test(NAME ${target}.${dpi}
                 COMMAND ${PROJECT_SOURCE_DIR}/tools/wine-dpi ${dpi} $<TARGET_FILE:${target}>
                         --gtest_color=no)
        set_tests_properties(${target}.${dpi} PROPERTIES TIMEOUT ${timeout} COST ${arg_SECONDS}
                             ENVIRONMENT KOBACHI_DPI_PREFIXES=${CMAKE_BINARY_DIR}/dpi)
    endforeach()
endfunction()
