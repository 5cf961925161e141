# The layers as the build has them, written to ${CMAKE_BINARY_DIR}/layers.json once every target
# is known, for tests/unit/tst_layers.py: every library and program built from src/ or tools/
# with its folders, its sources, what it links itself ("links": libraries of the tree and Qt
# modules), the libraries of the tree whose headers it sees through those ("layers") and the Qt
# modules it sees ("qt"). A library sees the libraries it links and, through them, what they
# link publicly; what they link privately stays theirs.
#
# KT_HEADERS_FROM, set on a target, names libraries it is built against without linking them:
# their classes come from the program that loads it (the media back end, mediabackend.h).

# kt_layer_links(VAR ITEMS...): of link items, the targets the layer check follows: libraries of
# the tree (kt_...) and Qt's targets under their Qt6:: names. Private links of a static library
# ($<LINK_ONLY:...>) and other generator expressions are left out.
function(kt_layer_links var)
  set(out)
  foreach(item IN LISTS ARGN)
    if(item MATCHES "^\\$<" OR NOT TARGET "${item}")
      continue()
    endif()
    string(REGEX REPLACE "^Qt::" "Qt6::" item "${item}")
    get_target_property(type ${item} TYPE)
    if(item MATCHES "^Qt6::" OR (item MATCHES "^kt_" AND NOT type STREQUAL "OBJECT_LIBRARY"))
      list(APPEND out ${item})
    endif()
  endforeach()
  list(REMOVE_DUPLICATES out)
  set(${var} ${out} PARENT_SCOPE)
endfunction()

# kt_qt_modules(VAR ITEMS...): of ITEMS, Qt's modules, those with a folder of headers
# (Qt6::Widgets, QtWidgets/); Qt's own groupings (Qt6::Platform) are left out.
function(kt_qt_modules var)
  set(out)
  foreach(item IN LISTS ARGN)
    string(REGEX REPLACE "^Qt6::" "Qt" folder "${item}")
    if(item MATCHES "^Qt6::" AND IS_DIRECTORY "${KT_QT_INCLUDE_DIR}/${folder}")
      list(APPEND out ${item})
    endif()
  endforeach()
  set(${var} ${out} PARENT_SCOPE)
endfunction()

# kt_tree_path(VAR PATH): PATH relative to the top folder when it is below src/ or tools/,
# else empty.
function(kt_tree_path var path)
  file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR} "${path}")
  if(rel MATCHES "^(src|tools)(/|$)")
    set(${var} ${rel} PARENT_SCOPE)
  else()
    set(${var} "" PARENT_SCOPE)
  endif()
endfunction()

# kt_layer_seen(LAYERS QT LINKS...): what a target whose own links are LINKS sees, those links
# followed through each one's public links.
function(kt_layer_seen layers_var qt_var)
  set(todo ${ARGN})
  set(seen)
  while(todo)
    list(POP_FRONT todo item)
    if(item IN_LIST seen)
      continue()
    endif()
    list(APPEND seen ${item})
    get_target_property(next ${item} INTERFACE_LINK_LIBRARIES)
    kt_layer_links(next ${next})
    list(APPEND todo ${next})
  endwhile()
  set(layers ${seen})
  list(FILTER layers INCLUDE REGEX "^kt_")
  kt_qt_modules(qt ${seen})
  list(SORT layers)
  list(SORT qt)
  set(${layers_var} ${layers} PARENT_SCOPE)
  set(${qt_var} ${qt} PARENT_SCOPE)
endfunction()

# kt_json_string(VAR TEXT), kt_json_list(VAR ITEMS...): TEXT as a JSON string, ITEMS as an array
# of strings.
function(kt_json_string var text)
  string(REPLACE "\\" "\\\\" text "${text}")
  string(REPLACE "\"" "\\\"" text "${text}")
  set(${var} "\"${text}\"" PARENT_SCOPE)
endfunction()

function(kt_json_list var)
  set(out)
  foreach(item IN LISTS ARGN)
    kt_json_string(item "${item}")
    list(APPEND out "${item}")
  endforeach()
  list(JOIN out ", " out)
  set(${var} "[${out}]" PARENT_SCOPE)
endfunction()

# kt_layer_targets(VAR DIR): the targets of DIR and the folders below it.
function(kt_layer_targets var dir)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subdirs)
    kt_layer_targets(more ${sub})
    list(APPEND targets ${more})
  endforeach()
  set(${var} ${targets} PARENT_SCOPE)
endfunction()

function(kt_write_layers)
  kt_layer_targets(targets ${CMAKE_SOURCE_DIR})
  set(entries)
  set(include_dirs)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(NOT type MATCHES "^(STATIC|SHARED|MODULE|INTERFACE)_LIBRARY$|^EXECUTABLE$")
      continue()
    endif()
    # Its sources below src/ or tools/ and their folders; a target whose sources the build makes
    # (resources, data) stands for the folder it is made in. Tests and benchmarks are no layer.
    get_target_property(dir ${target} SOURCE_DIR)
    file(RELATIVE_PATH made_in ${CMAKE_SOURCE_DIR} ${dir})
    if(made_in MATCHES "^(tests|bench)(/|$)")
      continue()
    endif()
    get_target_property(sources ${target} SOURCES)
    set(files)
    set(folders)
    foreach(source IN LISTS sources)
      if(NOT source MATCHES "^\\$<")
        get_filename_component(source "${source}" ABSOLUTE BASE_DIR ${dir})
        kt_tree_path(file "${source}")
        if(file)
          list(APPEND files ${file})
          get_filename_component(folder ${file} DIRECTORY)
          list(APPEND folders ${folder})
        endif()
      endif()
    endforeach()
    if(NOT files)
      kt_tree_path(folders ${dir})
    endif()
    if(NOT folders)
      continue()
    endif()
    # A folder below another of the same target (freedmemory/ in base) belongs to that one.
    list(REMOVE_DUPLICATES folders)
    set(outer)
    foreach(folder IN LISTS folders)
      set(inner FALSE)
      foreach(other IN LISTS folders)
        string(FIND "${folder}" "${other}/" at)
        if(at EQUAL 0)
          set(inner TRUE)
        endif()
      endforeach()
      if(NOT inner)
        list(APPEND outer ${folder})
      endif()
    endforeach()
    # The folders its headers are named from (src/, and the disc tool's own).
    foreach(property INCLUDE_DIRECTORIES INTERFACE_INCLUDE_DIRECTORIES)
      get_target_property(dirs ${target} ${property})
      foreach(d IN LISTS dirs)
        if(dirs AND NOT d MATCHES "^\\$<")
          kt_tree_path(d "${d}")
          list(APPEND include_dirs ${d})
        endif()
      endforeach()
    endforeach()
    # What it links itself: the libraries of the tree (and those it is built against), then
    # Qt's modules.
    get_target_property(own ${target} LINK_LIBRARIES)
    get_target_property(public ${target} INTERFACE_LINK_LIBRARIES)
    get_target_property(headers ${target} KT_HEADERS_FROM)
    kt_layer_links(own_links ${own} ${public} ${headers})
    set(links ${own_links})
    list(FILTER links INCLUDE REGEX "^kt_")
    kt_qt_modules(qt_links ${own_links})
    kt_layer_seen(layers qt ${own_links})
    kt_json_list(folders_json ${outer})
    kt_json_list(links_json ${links} ${qt_links})
    kt_json_list(layers_json ${layers})
    kt_json_list(qt_json ${qt})
    kt_json_list(files_json ${files})
    string(CONCAT entry "    \"${target}\": {\n      \"type\": \"${type}\",\n      \"folders\": ${folders_json},\n"
                  "      \"links\": ${links_json},\n      \"layers\": ${layers_json},\n"
                  "      \"qt\": ${qt_json},\n      \"sources\": ${files_json}\n    }")
    list(APPEND entries "${entry}")
  endforeach()
  list(REMOVE_DUPLICATES include_dirs)
  kt_json_list(include_json ${include_dirs})
  kt_json_string(top_json ${CMAKE_SOURCE_DIR})
  kt_json_string(qt_include_json ${KT_QT_INCLUDE_DIR})
  list(JOIN entries ",\n" entries)
  file(WRITE ${CMAKE_BINARY_DIR}/layers.json
       "{\n  \"source_dir\": ${top_json},\n  \"qt_include_dir\": ${qt_include_json},\n"
       "  \"include_dirs\": ${include_json},\n  \"targets\": {\n${entries}\n  }\n}\n")
endfunction()

# Qt's root include folder, whose QtXxx/ folders tell which module a header is in.
set(KT_QT_INCLUDE_DIR ${QT6_INSTALL_PREFIX}/${QT6_INSTALL_HEADERS})
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL kt_write_layers)
