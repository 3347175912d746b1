# The build's own map of its targets for the layering test (architecture.dependencies): each
# target of the project with its folder, its sources and what it links. The arrows between the
# folders are the CMake lines themselves (sl_folder_library(NAME DEPS...) and the print
# helpers' target_link_libraries): the test reads them from here, so they are stated once.

# Every target made in DIR and the folders below it, in the variable OUT.
function(_sl_targets_below dir out)
  get_property(here DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub ${subdirs})
    _sl_targets_below(${sub} below)
    list(APPEND here ${below})
  endforeach()
  set(${out} ${here} PARENT_SCOPE)
endfunction()

# A JSON array of the list's items.
function(_sl_json_array out)
  set(json "[]")
  set(i 0)
  foreach(item ${ARGN})
    string(JSON json SET "${json}" ${i} "\"${item}\"")
    math(EXPR i "${i} + 1")
  endforeach()
  set(${out} "${json}" PARENT_SCOPE)
endfunction()

# Writes FILE once every folder has been read (it is called deferred, at the end of the top
# folder). A target's property SL_TEST_SUPPORT marks a library of test support, whose header-only
# files the test follows into the headers they include instead of holding them to the library;
# SL_FRONT_END a front end (sl_front_end), SL_LIMITED_FOLDERS and SL_ALLOWED_FILES the files of
# a linked folder a library may use (sl_uses_only).
function(sl_write_target_map file)
  set(all_targets)
  _sl_targets_below(${PROJECT_SOURCE_DIR} all_targets)
  set(json "{}")
  foreach(target ${all_targets})
    get_target_property(type ${target} TYPE)
    if(NOT type MATCHES "^(STATIC_LIBRARY|SHARED_LIBRARY|OBJECT_LIBRARY|INTERFACE_LIBRARY|EXECUTABLE)$")
      continue()
    endif()
    get_target_property(dir ${target} SOURCE_DIR)
    get_target_property(sources ${target} SOURCES)
    get_target_property(links ${target} LINK_LIBRARIES)
    get_target_property(interface ${target} INTERFACE_LINK_LIBRARIES)
    get_target_property(test_support ${target} SL_TEST_SUPPORT)
    get_target_property(front_end ${target} SL_FRONT_END)
    get_target_property(limited ${target} SL_LIMITED_FOLDERS)
    get_target_property(allowed ${target} SL_ALLOWED_FILES)
    foreach(list sources links interface limited allowed)
      if(NOT ${list})
        set(${list})
      endif()
    endforeach()
    _sl_json_array(sources_json ${sources})
    _sl_json_array(links_json ${links})
    _sl_json_array(interface_json ${interface})
    _sl_json_array(limited_json ${limited})
    _sl_json_array(allowed_json ${allowed})
    foreach(flag test_support front_end)
      if(${flag})
        set(${flag}_json true)
      else()
        set(${flag}_json false)
      endif()
    endforeach()
    string(JSON json SET "${json}" ${target}
           "{\"type\": \"${type}\", \"dir\": \"${dir}\", \"sources\": ${sources_json}, \"links\": ${links_json}, \"interface\": ${interface_json}, \"test_support\": ${test_support_json}, \"front_end\": ${front_end_json}, \"limited_folders\": ${limited_json}, \"allowed_files\": ${allowed_json}}")
  endforeach()
  file(WRITE ${file} "${json}\n")
endfunction()
