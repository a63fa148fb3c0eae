# Turns a text file of the source tree into a C++ source that defines
#   std::string_view <NAMESPACE>::<NAME>()
# returning the file's bytes. Run as: cmake -DINPUT=... -DOUTPUT=... -DNAME=...
# -DNAMESPACE=... -P embed_text.cmake
#
# The bytes go in as an array, so no character of the text can end the literal
# early, and line ends are stored as found: the reader splits on LF and drops CR.
foreach(var INPUT OUTPUT NAME NAMESPACE)
    if(NOT DEFINED ${var})
        message(FATAL_ERROR "embed_text.cmake: ${var} is not set")
    endif()
endforeach()

file(READ "${INPUT}" hex HEX)
string(LENGTH "${hex}" hexLength)
math(EXPR size "${hexLength} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
# Sixteen bytes to a line (CMake's regular expressions have no {n}).
string(REPEAT "0x..," 16 row)
string(REGEX REPLACE "(${row})" "\\1\n    " bytes "${bytes}")
get_filename_component(inputName "${INPUT}" NAME)

file(WRITE "${OUTPUT}.new"
"// Generated from ${inputName} by embed_text.cmake; edit the text file instead.
#include <string_view>

namespace ${NAMESPACE} {
namespace {
const unsigned char kBytes[${size} + 1] = {
    ${bytes}
};
} // namespace

std::string_view ${NAME}()
{
    return std::string_view(reinterpret_cast<const char*>(kBytes), ${size});
}

} // namespace ${NAMESPACE}
")
# Only touch the output when it changed, so an unchanged template rebuilds nothing.
file(COPY_FILE "${OUTPUT}.new" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.new")
