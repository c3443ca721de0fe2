#pragma once

#include <string>

#include "CallRecorder.h"
#include "vncsappc/CSStream.h"

namespace vncsappc::call {

// One typed argument of the command line: "i:5", "sa:a,b\,c", "h:View", "x:0A0B".
struct Token {
    std::string type;
    fakes::Value value;
    std::string handleClass;  // for "h:"
    std::string raw;          // for "x:", and the byte of "b:"
};

// False with a message when the token is not one of the typed forms.
bool parseToken(const std::string& text, Token& token, std::string& error);
// handle: the driver's object of token.handleClass, for "h:".
void writeToken(CSStream& stream, const Token& token, uint64_t handle);

}  // namespace vncsappc::call
