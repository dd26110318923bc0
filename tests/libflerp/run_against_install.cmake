# Installs libflerp into a scratch prefix, builds the C test program against
# the installed files through pkg-config, and runs it with the installed
# library. Variables: BUILD_DIR, SCRATCH, TEST_SOURCE, VERSION, PKG_CONFIG, CC,
# C_SANITIZE (the sanitizer flag of a sanitized build, or empty).
file(REMOVE_RECURSE "${SCRATCH}")
file(MAKE_DIRECTORY "${SCRATCH}")
set(prefix "${SCRATCH}/prefix")

function(run)
    execute_process(COMMAND ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err
                    OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "${ARGN}\nexited with ${status}\n${out}\n${err}")
    endif()
    set(out "${out}" PARENT_SCOPE)
    message("${out}${err}")
endfunction()

foreach(component flerp_runtime flerp_development)
    run(${CMAKE_COMMAND} --install "${BUILD_DIR}" --prefix "${prefix}" --component ${component})
endforeach()

# The development files bring the interface's manual page and a page for
# each function that sends man to it.
foreach(page libflerp flerp_translate flerp_translate_stream flerp_reset flerp_last_message)
    if(NOT EXISTS "${prefix}/share/man/man3/${page}.3")
        message(FATAL_ERROR "no manual page ${page}(3) installed")
    endif()
endforeach()

file(GLOB_RECURSE pc_file "${prefix}/*/flerp.pc")
get_filename_component(pc_dir "${pc_file}" DIRECTORY)
set(ENV{PKG_CONFIG_PATH} "${pc_dir}")
run(${PKG_CONFIG} --cflags --libs flerp)
separate_arguments(flags UNIX_COMMAND "${out}")
run(${PKG_CONFIG} --variable=libdir flerp)
set(libdir "${out}")

run(${CC} -std=c99 -Wall -Wextra -pedantic -Werror ${C_SANITIZE} "-DFLERP_TEST_VERSION=\"${VERSION}\""
    "${TEST_SOURCE}" ${flags} -o "${SCRATCH}/installed_library_test")
run(${CMAKE_COMMAND} -E env "LD_LIBRARY_PATH=${libdir}"
    "${SCRATCH}/installed_library_test" "${SCRATCH}")
