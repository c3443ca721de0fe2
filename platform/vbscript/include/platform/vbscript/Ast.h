#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/vbscript/Value.h"

namespace plat::vbs {

enum class ExprKind : uint8_t { Literal, Name, Member, Call, Unary, Binary, Nothing };
enum class UnaryOp : uint8_t { Negate, Not, Paren };

// Where a name was found the first time; each name node belongs to one procedure or to global code.
enum class NameCache : uint8_t { Unknown, Local, Result, Global };

struct Expr {
    ExprKind kind = ExprKind::Literal;
    int32_t line = 0;
    int32_t column = 0;
    Value literal;
    std::u16string name;    // Name, Member: as written
    std::u16string folded;  // lower case
    BinOp binOp = BinOp::Add;
    UnaryOp unaryOp = UnaryOp::Negate;
    std::unique_ptr<Expr> left;  // Member and Call: the base (a null Member base is the With object)
    std::unique_ptr<Expr> right;
    std::vector<std::unique_ptr<Expr>> args;
    int32_t depth = 1;  // of the tree below, this node included
    NameCache cache = NameCache::Unknown;
    int32_t slot = -1;
};
using ExprPtr = std::unique_ptr<Expr>;

enum class StmtKind : uint8_t {
    Assign,
    Set,
    Call,
    If,
    Select,
    For,
    ForEach,
    Do,
    While,
    Exit,
    Dim,
    ReDim,
    Erase,
    With,
    OnErrorResume,
    OnErrorGoto0
};
enum class ExitKind : uint8_t { None, Sub, Function, For, Do };

struct Stmt;
using Block = std::vector<std::unique_ptr<Stmt>>;

struct DimItem {
    std::u16string name;
    std::u16string folded;
    std::vector<ExprPtr> bounds;  // upper bounds
    bool isArray = false;
    int32_t slot = -1;  // in a procedure
    int32_t line = 0;
    int32_t column = 0;
};

struct CaseItem {
    ExprPtr low;
    ExprPtr high;  // To
    bool isIs = false;
    BinOp op = BinOp::Eq;
};

struct CaseClause {
    std::vector<CaseItem> items;  // empty: Case Else
    Block body;
};

struct Stmt {
    StmtKind kind = StmtKind::Call;
    int32_t line = 0;
    int32_t column = 0;
    ExprPtr target;  // Assign, Set, Call, For/ForEach variable, With object, Select subject
    ExprPtr value;   // Assign, Set; For: from; Do/While: condition
    ExprPtr limit;   // For: to
    ExprPtr step;    // For
    std::vector<std::pair<ExprPtr, Block>> branches;  // If and ElseIf
    Block body;                                       // loops, With; If: the Else block
    std::vector<CaseClause> cases;
    std::vector<DimItem> dims;  // Dim, ReDim, Erase, Const (Dim with values in consts)
    std::vector<ExprPtr> consts;
    bool preserve = false;
    bool conditionFirst = true;  // Do While … Loop
    bool until = false;
    ExitKind exit = ExitKind::None;
    bool parenthesisedArgs = false;
};

// The text a piece of code came from, for error positions.
struct SourceInfo {
    std::u16string text;
    int32_t startLine = 0;
    bool optionExplicit = false;
};

struct Param {
    std::u16string name;
    std::u16string folded;
    bool byVal = false;
};

struct Procedure {
    std::u16string name;
    std::u16string folded;
    bool isFunction = false;
    bool isPrivate = false;
    std::vector<Param> params;
    Block body;
    int32_t line = 0;                                    // zero-based in its text
    std::unordered_map<std::u16string, int32_t> locals;  // parameters first
    int32_t slotCount = 0;
    std::shared_ptr<const SourceInfo> source;
};

// One text fed to the engine.
struct Program {
    std::shared_ptr<SourceInfo> source;
    std::vector<std::shared_ptr<Procedure>> procedures;
    Block global;
};

}  // namespace plat::vbs
