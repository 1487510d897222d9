# The warnings every target of the project is built with, in one place: an interface library
# that zeba_use_warnings() adds to every target built from source under a folder.
add_library(zeba_warnings INTERFACE)
target_compile_options(zeba_warnings INTERFACE
    -Wall -Wextra -Wshadow
    $<$<COMPILE_LANGUAGE:CXX>:-Wnon-virtual-dtor -Wold-style-cast>
    $<$<BOOL:${ZEBA_WERROR}>:-Werror>)

function(zeba_use_warnings dir)
    get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target IN LISTS targets)
        get_target_property(type ${target} TYPE)
        if(type MATCHES "^(STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY|EXECUTABLE)$")
            # The property, not target_link_libraries, so that either signature stays usable.
            set_property(TARGET ${target} APPEND PROPERTY LINK_LIBRARIES zeba_warnings)
        endif()
    endforeach()
    get_property(folders DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
    foreach(folder IN LISTS folders)
        zeba_use_warnings(${folder})
    endforeach()
endfunction()
