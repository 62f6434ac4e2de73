# DLLs that the programs need only for some commands (the file pickers, the
# update check, a few drawing routines, the common controls, the version
# resource, the shell and its path routines, which the tray icon needs only
# after the first paint, and OLE, which starts after it) are loaded the first
# time one of their functions is called, not at start.
#
# kobachi_delay_loaded_dlls(<target> <dll>...) makes <target> an INTERFACE
# library that stands for those DLLs. MSVC links their import libraries with
# /DELAYLOAD. MinGW links delay-import libraries that dlltool makes from the
# names the MinGW import library holds, so every function of the DLL links
# delay-loaded. dlltool 2.40 puts the delay-import tables into the sections of
# the ordinary import table, where the loader fills them in before any call
# (with 0: the first call jumps to 0); they are moved to sections of their own
# (.didat, as newer binutils name them). The import table test (tests/win)
# keeps the DLLs out of the start.
function(kobachi_delay_loaded_dlls target)
    add_library(${target} INTERFACE)
    foreach(dll IN LISTS ARGN)
        if(MSVC)
            target_link_libraries(${target} INTERFACE ${dll})
            target_link_options(${target} INTERFACE /DELAYLOAD:${dll}.dll)
            continue()
        endif()
        find_library(import_${dll} NAMES lib${dll}.a REQUIRED)
        set(import ${import_${dll}})
        set(folder ${CMAKE_BINARY_DIR}/delay_load)
        file(MAKE_DIRECTORY ${folder})
        execute_process(COMMAND ${CMAKE_NM} ${import} OUTPUT_VARIABLE symbols
                        RESULT_VARIABLE failed)
        if(failed)
            message(FATAL_ERROR "${CMAKE_NM} could not read ${import}")
        endif()
        string(REGEX MATCHALL "I __imp__[^\n]+" imports "${symbols}")
        set(def "LIBRARY ${dll}.dll\nEXPORTS\n")
        foreach(symbol IN LISTS imports)
            string(REGEX REPLACE "^I __imp__" "" name "${symbol}")
            string(APPEND def "${name}\n")
        endforeach()
        file(WRITE ${folder}/${dll}.def "${def}")
        set(made ${folder}/lib${dll}_delay_idata.a)
        set(lib ${folder}/lib${dll}_delay.a)
        execute_process(COMMAND ${CMAKE_DLLTOOL} --kill-at --input-def ${folder}/${dll}.def
                                --dllname ${dll}.dll --output-delaylib ${made}
                        RESULT_VARIABLE failed)
        if(failed)
            message(FATAL_ERROR "dlltool could not make ${made}")
        endif()
        set(renames)
        foreach(part 2 4 5 6 7)
            list(APPEND renames --rename-section .idata$${part}=.didat$${part},alloc,load,data,contents)
        endforeach()
        execute_process(COMMAND ${CMAKE_OBJCOPY} ${renames} ${made} ${lib} RESULT_VARIABLE failed)
        if(failed)
            message(FATAL_ERROR "objcopy could not make ${lib}")
        endif()
        target_link_libraries(${target} INTERFACE ${lib})
    endforeach()
    if(MSVC)
        target_link_libraries(${target} INTERFACE delayimp)
    endif()
endfunction()
