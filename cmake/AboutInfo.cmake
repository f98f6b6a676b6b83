# The About window's facts, fixed when the build is configured: version, commit, date,
# compiler and the Debian libraries the program links, with their versions and licences.
set(LUMORA_ABOUT_LIBRARIES
    "Qt|qt6-base-dev|LGPL-3.0-only or GPL-2.0-or-later"
    "Clipper|libpolyclipping-dev|BSL-1.0"
    "FreeType|libfreetype-dev|FTL or GPL-2.0-or-later"
    "Fontconfig|libfontconfig-dev|HPND-sell-variant (MIT style)"
    "Hershey fonts|libhersheyfont-dev|GPL-2.0-or-later"
    "Zint|libzint-dev|BSD-3-Clause"
    "libdmtx|libdmtx-dev|BSD-2-Clause"
    "qpdf|libqpdf-dev|Apache-2.0"
    "dxflib|libdxflib-dev|GPL-2.0-or-later"
)

function(lumora_about_info output)
    find_program(DPKG_QUERY dpkg-query)
    find_package(Git QUIET)
    set(LUMORA_COMMIT "unknown")
    if(GIT_FOUND)
        execute_process(COMMAND ${GIT_EXECUTABLE} -C ${CMAKE_SOURCE_DIR} rev-parse --short HEAD
            OUTPUT_VARIABLE commit OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET RESULT_VARIABLE failed)
        if(NOT failed AND commit)
            set(LUMORA_COMMIT "${commit}")
        endif()
    endif()
    string(TIMESTAMP LUMORA_BUILD_DATE "%Y-%m-%d")
    set(LUMORA_COMPILER "${CMAKE_CXX_COMPILER_ID} ${CMAKE_CXX_COMPILER_VERSION}")
    set(rows "")
    foreach(entry IN LISTS LUMORA_ABOUT_LIBRARIES)
        string(REPLACE "|" ";" fields "${entry}")
        list(GET fields 0 name)
        list(GET fields 1 package)
        list(GET fields 2 licence)
        set(version "")
        if(DPKG_QUERY)
            execute_process(COMMAND ${DPKG_QUERY} -W -f=\${Version} ${package}
                OUTPUT_VARIABLE version OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
        endif()
        if(NOT version)
            set(version "?")
        endif()
        string(APPEND rows "    {\"${name}\", \"${version}\", \"${licence}\"},\n")
    endforeach()
    set(LUMORA_ABOUT_ROWS "${rows}")
    configure_file(${CMAKE_SOURCE_DIR}/cmake/AboutInfo.cpp.in ${output} @ONLY)
endfunction()
