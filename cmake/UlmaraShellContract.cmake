# The shell's contract: the program exports to the shell library exactly the
# names of the ShellExports.txt lists, one per subsystem that has any, through
# a linker version script.
#
#   ulmara_shell_exports()
#       In a folder's CMakeLists.txt: adds the folder's ShellExports.txt.
#   ulmara_export_shell_contract(TARGET)
#       The executable exports the contract and nothing else.
#
# A list holds one name a line as c++filt writes it ("UTDate::set(int, int,
# int)"), or a plain C name; a name ending in * is a pattern (every name it
# starts); # starts a comment.

set_property(GLOBAL PROPERTY ULMARA_SHELL_EXPORT_LISTS "")
set(ULMARA_SHELL_CONTRACT ${CMAKE_BINARY_DIR}/shell-contract.map)

function(ulmara_shell_exports)
  set(list ${CMAKE_CURRENT_SOURCE_DIR}/ShellExports.txt)
  set_property(GLOBAL APPEND PROPERTY ULMARA_SHELL_EXPORT_LISTS ${list})
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${list})
endfunction()

function(ulmara_export_shell_contract target)
  target_link_options(${target} PRIVATE "LINKER:--version-script=${ULMARA_SHELL_CONTRACT}")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${ULMARA_SHELL_CONTRACT})
endfunction()

# Called once every list is in: writes the version script.
function(ulmara_write_shell_contract)
  get_property(lists GLOBAL PROPERTY ULMARA_SHELL_EXPORT_LISTS)
  set(c_names "")
  set(cxx_names "")
  foreach(list IN LISTS lists)
    file(STRINGS ${list} lines)
    foreach(line IN LISTS lines)
      string(STRIP "${line}" name)
      if(name STREQUAL "" OR name MATCHES "^#")
        continue()
      endif()
      if(name MATCHES "[:(]")
        if(NOT name MATCHES "\\*$")
          set(name "\"${name}\"")  # quoted: matched as written, not as a pattern
        endif()
        string(APPEND cxx_names "      ${name};\n")
      else()
        string(APPEND c_names "    ${name};\n")
      endif()
    endforeach()
  endforeach()
  file(CONFIGURE OUTPUT ${ULMARA_SHELL_CONTRACT} @ONLY CONTENT
"{
  global:
@c_names@    extern \"C++\" {
@cxx_names@    };
  local: *;
};
")
endfunction()
