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

# The headers nearly every test includes, compiled once for all test programs:
# GoogleTest and <windows.h> cost more than most test files themselves. The
# first test program compiles them; the others reuse its result.
#
# MinGW's GCC 12 forgets, for code it takes from a precompiled header, that the
# C library's inline wmemcpy is a system header's: every std::wstring made from
# a short literal then warns of an out-of-bounds or overlapping copy that the
# same file compiled without the precompiled header does not (false positives
# of the optimiser's access checks, in library code). Those checks stay on for
# everything that ships and for the tests of the native trees.
function(kobachi_test_headers target)
    if(MINGW AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
        target_compile_options(${target} PRIVATE -Wno-array-bounds -Wno-stringop-overflow
                                                 -Wno-stringop-overread -Wno-restrict)
    endif()
    get_property(first GLOBAL PROPERTY KOBACHI_TEST_HEADERS_TARGET)
    if(first)
        target_precompile_headers(${target} REUSE_FROM ${first})
        return()
    endif()
    set_property(GLOBAL PROPERTY KOBACHI_TEST_HEADERS_TARGET ${target})
    set(headers <gtest/gtest.h> <string> <vector> <filesystem> <fstream>)
    if(WIN32)
        list(APPEND headers <windows.h>)
    endif()
    target_precompile_headers(${target} PRIVATE ${headers})
endfunction()

# One ctest entry per test executable, so that Wine starts its process once
# however many cases it holds:
#
#   kobachi_add_gtest(<target> [SECONDS <s>] [PART <name> <gtest filter> <s>]...)
#
# A long case becomes a PART of its own, so that it runs beside the others:
# the entry <target>.<name> runs the cases the filter matches and the entry
# <target> all the others. SECONDS is an entry's time as measured on a 15-core
# machine running the suite in shards; the longest entries start first, and an
# entry that runs four times as long (at least a minute) has hung. Under Wine
# every entry holds one desktop shard (tools/wine-shard).
function(kobachi_add_gtest target)
    target_link_libraries(${target} PRIVATE GTest::gtest)
    kobachi_warnings(${target})
    kobachi_test_headers(${target})
    set(seconds 10)
    set(part_filters)
    set(arguments ${ARGN})
    while(arguments)
        list(POP_FRONT arguments keyword)
        if(keyword STREQUAL "SECONDS")
            list(POP_FRONT arguments seconds)
        elseif(keyword STREQUAL "PART")
            list(POP_FRONT arguments name filter part_seconds)
            kobachi_add_test_entry(${target}.${name} ${target} ${part_seconds} ${filter})
            list(APPEND part_filters ${filter})
        else()
            message(FATAL_ERROR "kobachi_add_gtest(${target}): unknown argument ${keyword}")
        endif()
    endwhile()
    if(part_filters)
        list(JOIN part_filters ":" excluded)
        kobachi_add_test_entry(${target} ${target} ${seconds} "-${excluded}")
    else()
        kobachi_add_test_entry(${target} ${target} ${seconds})
    endif()
endfunction()

function(kobachi_add_test_entry name target seconds) # [gtest filter]
    set(filter)
    if(ARGN)
        set(filter --gtest_filter=${ARGN})
    endif()
    add_test(NAME ${name} COMMAND ${target} --gtest_color=no ${filter})
    math(EXPR timeout "${seconds} * 4")
    if(timeout LESS 60)
        set(timeout 60)
    endif()
    set_tests_properties(${name} PROPERTIES TIMEOUT ${timeout} COST ${seconds})
    if(CMAKE_CROSSCOMPILING_EMULATOR)
        set_tests_properties(${name} PROPERTIES RESOURCE_GROUPS desktop:1
                                                ENVIRONMENT KOBACHI_SHARDS=${CMAKE_BINARY_DIR}/shards)
    endif()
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
    kobachi_test_headers(${target})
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
