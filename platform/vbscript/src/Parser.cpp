/*
 * Turns VBScript source text into a Program tree by recursive descent. Parse tokenizes the text,
 * runs one Parser over the tokens, attaches the source details and then hands the tree to Resolve.
 * Inside Parser, program() splits the script into procedures and global statements, statement()
 * picks a form by its first word, and expressions run through a ladder of methods with one level
 * of operator precedence each. The methods share one cursor into the token list and a few counters
 * that record the enclosing loops, procedure and single-line If. The first syntax error throws, so
 * no partial tree is returned.
 */
#include "platform/vbscript/Parser.h"

#include <algorithm>
#include <array>

#include "platform/vbscript/Errors.h"
#include "platform/vbscript/Lexer.h"
#include "platform/vbscript/Resolver.h"

namespace plat::vbs {
namespace {

// An expression tree deeper than this would take the evaluator too deep (long operator chains).
constexpr int32_t kMaxExprDepth = 1000;

// Entries must be lower case, because they are compared with the folded form of a name. The array
// size is written out, so adding a word means raising the number too.
constexpr std::array<std::u16string_view, 52> kReserved{
    u"and",      u"byref",  u"byval",  u"call",     u"case",    u"class",  u"const", u"dim",     u"do",
    u"each",     u"else",   u"elseif", u"empty",    u"end",     u"eqv",    u"erase", u"error",   u"exit",
    u"explicit", u"false",  u"for",    u"function", u"get",     u"goto",   u"if",    u"imp",     u"in",
    u"is",       u"let",    u"loop",   u"mod",      u"new",     u"next",   u"not",   u"nothing", u"null",
    u"on",       u"option", u"or",     u"preserve", u"private", u"public", u"redim", u"resume",  u"select",
    u"set",      u"sub",    u"then",   u"to",       u"true",    u"until",  u"wend"};

// Expects a name that is already folded. Four more words are tested outside the table, so a search
// of kReserved alone would miss While, With, Xor and Step.
bool IsReserved(const std::u16string& folded) {
    return std::find(kReserved.begin(), kReserved.end(), folded) != kReserved.end() || folded == u"while" ||
           folded == u"with" || folded == u"xor" || folded == u"step";
}

// Holds the state of a single pass: the cursor moves forward and is never reset, so an instance
// parses one script. Decisions rest on the current token, apart from one look ahead in program().
class Parser {
public:
    // The list must end with an End token. cur() indexes without a bounds check, and next() relies
    // on End to stop the cursor.
    explicit Parser(std::vector<Token> tokens) : m_t(std::move(tokens)) {}

    // Alternates between skipping separators and reading one item. Statements leave their
    // terminator in place, so endOfStatement() can check it and the next round skips it.
    // Procedures go to their own list, and everything else goes to the global code in source
    // order.
    std::unique_ptr<Program> program() {
        auto prog = std::make_unique<Program>();
        bool first = true;
        for (;;) {
            skipSeparators();
            if (at(TokenKind::End)) break;
            if (isWord(u"option")) {
                // Option Explicit has to come before any statement or procedure. A second one
                // fails as well, because the first clears the flag.
                if (!first) fail(1002);
                next();
                expectWord(u"explicit", 1002);
                m_explicit = true;
                endOfStatement();
                first = false;
                continue;
            }
            first = false;
            bool isPrivate = false;
            if (isWord(u"private") || isWord(u"public")) {
                isPrivate = isWord(u"private");
                // Private or Public is consumed here only when Sub or Function follows. In
                // "Private x" the word stays, so that statement() sees it and reads a declaration.
                // The look ahead stays inside the list because the current token is a Name, so at
                // least End comes after it.
                const Token& after = m_t[m_pos + 1];
                if (after.kind == TokenKind::Name && (after.folded == u"sub" || after.folded == u"function"))
                    next();
            }
            if (isWord(u"sub") || isWord(u"function")) {
                prog->procedures.push_back(procedure(isPrivate));
                continue;
            }
            if (isWord(u"end") || isWord(u"else") || isWord(u"elseif") || isWord(u"loop") ||
                isWord(u"next") || isWord(u"wend") || isWord(u"case"))
                fail(1024);
            prog->global.push_back(statement());
            endOfStatement();
        }
        // Only the Option Explicit flag is known here; Parse fills in the text and the start line
        // afterwards.
        prog->source = std::make_shared<SourceInfo>();
        prog->source->optionExplicit = m_explicit;
        return prog;
    }

private:
    // Scope guard that counts recursion in block(), expression(), Not and sign operators, so that
    // deep nesting ends in a compile error and not in an exhausted stack. It must be a named
    // local: a temporary would give the level back at once.
    struct Depth {
        explicit Depth(Parser& p) : parser(p) {
            // If this throws, the destructor doesn't run and the count stays one too high. That
            // has no effect, since nothing in Parser catches the error and continues.
            if (++parser.m_depth > kMaxNesting) parser.fail(1002);
        }
        ~Depth() { --parser.m_depth; }
        Parser& parser;
    };

    const Token& cur() const { return m_t[m_pos]; }
    bool at(TokenKind k) const { return cur().kind == k; }
    // Compares the folded text, which makes keywords case-insensitive. The word passed in must be
    // lower case.
    bool isWord(std::u16string_view w) const { return cur().kind == TokenKind::Name && cur().folded == w; }
    bool isOp(std::u16string_view op) const { return cur().kind == TokenKind::Op && cur().text == op; }
    // Stays on End once it is reached, so error paths and loops can keep reading cur().
    void next() {
        if (!at(TokenKind::End)) ++m_pos;
    }
    // Reports the position of the current token, so call it before moving past the token at fault.
    [[noreturn]] void fail(int32_t number) const { throw MakeCompileError(number, cur().line, cur().column); }
    void expectWord(std::u16string_view w, int32_t number) {
        if (!isWord(w)) fail(number);
        next();
    }
    void expectOp(std::u16string_view op, int32_t number) {
        if (!isOp(op)) fail(number);
        next();
    }
    // Else ends a statement only while a single-line If is open. In "If a Then F 1 Else G 2" this
    // is what stops the argument list of F after 1.
    bool atEndOfStatement() const {
        return at(TokenKind::EndLine) || at(TokenKind::Colon) || at(TokenKind::End) ||
               (m_singleLineIf > 0 && isWord(u"else"));
    }
    // Checks the terminator without consuming it. The caller's loop skips it, and an enclosing
    // single-line If can still see its Else.
    void endOfStatement() {
        if (!atEndOfStatement()) fail(1025);
    }
    void skipSeparators() {
        while (at(TokenKind::EndLine) || at(TokenKind::Colon)) next();
    }
    // Reads a name that the script may define, and so rejects reserved words. The spelling in the
    // source is returned, and the folded form is stored through the pointer if one is given.
    std::u16string identifier(std::u16string* folded = nullptr) {
        if (!at(TokenKind::Name) || IsReserved(cur().folded)) fail(1010);
        std::u16string name = cur().text;
        if (folded) *folded = cur().folded;
        next();
        return name;
    }

    // Starts on Sub or Function, with Private or Public already consumed by program(). A parameter
    // without ByVal leaves byVal at its default, whether or not ByRef is written.
    std::shared_ptr<Procedure> procedure(bool isPrivate) {
        auto proc = std::make_shared<Procedure>();
        proc->isFunction = isWord(u"function");
        proc->isPrivate = isPrivate;
        proc->line = cur().line;
        next();
        proc->name = identifier(&proc->folded);
        if (isOp(u"(")) {
            next();
            while (!isOp(u")")) {
                Param param;
                if (isWord(u"byval")) {
                    param.byVal = true;
                    next();
                } else if (isWord(u"byref")) {
                    next();
                }
                param.name = identifier(&param.folded);
                // Empty parentheses after a parameter name, as in "a()", are accepted but leave no
                // mark in the Param.
                if (isOp(u"(")) {
                    next();
                    expectOp(u")", 1006);
                }
                proc->params.push_back(std::move(param));
                if (!isOp(u",")) break;
                next();
            }
            expectOp(u")", 1006);
        }
        endOfStatement();
        // Must be set before the body is read: statement() uses it to accept Exit Sub or Exit
        // Function and to refuse Private and Public declarations inside a procedure. It goes back
        // to None afterwards for the global code that may follow.
        m_inProcedure = proc->isFunction ? ExitKind::Function : ExitKind::Sub;
        proc->body = block();
        expectWord(u"end", 1014);
        expectWord(proc->isFunction ? u"function" : u"sub", proc->isFunction ? 1015 : 1016);
        endOfStatement();
        m_inProcedure = ExitKind::None;
        return proc;
    }

    // Lists the words that can close or continue some block. It doesn't tell which block they
    // belong to.
    bool atBlockEnd() const {
        return at(TokenKind::End) || isWord(u"end") || isWord(u"else") || isWord(u"elseif") ||
               isWord(u"loop") || isWord(u"next") || isWord(u"wend") || isWord(u"case");
    }

    // Reads statements up to any closing word and leaves that word for the caller, whose
    // expectWord() decides whether it fits. A For body that ends at Loop therefore returns
    // normally here and then fails in forStatement() with 1020.
    Block block() {
        Depth depth(*this);
        Block body;
        for (;;) {
            skipSeparators();
            if (atBlockEnd()) return body;
            // Procedures can't nest. This also means the loop counters are zero whenever a
            // procedure begins, so Exit For can't refer to a loop outside its own procedure.
            if (isWord(u"sub") || isWord(u"function") || isWord(u"option")) fail(1024);
            body.push_back(statement());
            endOfStatement();
        }
    }

    std::unique_ptr<Stmt> make(StmtKind kind, const Token& at) {
        auto s = std::make_unique<Stmt>();
        s->kind = kind;
        s->line = at.line;
        s->column = at.column;
        return s;
    }

    // Shared by Dim and ReDim. "Dim a(2, 3)" gives an array item with two bounds, "Dim a()" an
    // array item with none, and "Dim a" a plain item. ReDim passes flags that refuse the last two
    // forms, with 1023 and 1005.
    void dimItems(Stmt& s, bool allowEmptyBounds, bool redim) {
        for (;;) {
            DimItem item;
            item.line = cur().line;
            item.column = cur().column;
            item.name = identifier(&item.folded);
            if (isOp(u"(")) {
                item.isArray = true;
                next();
                if (!isOp(u")")) {
                    for (;;) {
                        item.bounds.push_back(expression());
                        if (!isOp(u",")) break;
                        next();
                    }
                } else if (!allowEmptyBounds) {
                    fail(1023);
                }
                expectOp(u")", 1006);
            } else if (redim) {
                fail(1005);
            }
            s.dims.push_back(std::move(item));
            if (!isOp(u",")) break;
            next();
        }
    }

    // Reads one statement and stops at its terminator. Keywords are tried first; whatever is left
    // must begin with a name or with a dot, the short form used inside With, and is an assignment
    // or a call.
    std::unique_ptr<Stmt> statement() {
        // A copy of the token, because the cursor moves on while start still supplies the keyword
        // and the position for the new statement.
        const Token start = cur();
        if (start.kind != TokenKind::Name && !isOp(u".")) fail(1024);
        const std::u16string& w = start.folded;
        // Private and Public declare variables only at global level. Inside a procedure they fall
        // through to the reserved word check below and fail with 1024.
        if (w == u"dim" || ((w == u"private" || w == u"public") && m_inProcedure == ExitKind::None)) {
            next();
            if (isWord(u"const")) return constant(start);
            auto s = make(StmtKind::Dim, start);
            dimItems(*s, true, false);
            return s;
        }
        if (w == u"const") return constant(start);
        if (w == u"redim") {
            next();
            auto s = make(StmtKind::ReDim, start);
            if (isWord(u"preserve")) {
                s->preserve = true;
                next();
            }
            dimItems(*s, false, true);
            return s;
        }
        if (w == u"erase") {
            next();
            auto s = make(StmtKind::Erase, start);
            DimItem item;
            item.name = identifier(&item.folded);
            s->dims.push_back(std::move(item));
            return s;
        }
        if (w == u"if") return ifStatement(start);
        if (w == u"select") return selectStatement(start);
        if (w == u"for") return forStatement(start);
        if (w == u"do") return doStatement(start);
        if (w == u"while") {
            next();
            auto s = make(StmtKind::While, start);
            s->value = expression();
            endOfStatement();
            s->body = block();
            expectWord(u"wend", 1018);
            return s;
        }
        if (w == u"exit") {
            next();
            auto s = make(StmtKind::Exit, start);
            // An Exit is valid if a matching construct encloses it at any distance. "Exit For"
            // inside a Do that is itself inside a For passes, since m_forDepth is still 1 there.
            if (isWord(u"sub") && m_inProcedure == ExitKind::Sub)
                s->exit = ExitKind::Sub;
            else if (isWord(u"function") && m_inProcedure == ExitKind::Function)
                s->exit = ExitKind::Function;
            else if (isWord(u"for") && m_forDepth > 0)
                s->exit = ExitKind::For;
            else if (isWord(u"do") && m_doDepth > 0)
                s->exit = ExitKind::Do;
            else
                fail(1039);
            next();
            return s;
        }
        if (w == u"with") {
            next();
            auto s = make(StmtKind::With, start);
            s->target = expression();
            endOfStatement();
            s->body = block();
            expectWord(u"end", 1014);
            expectWord(u"with", 1029);
            return s;
        }
        if (w == u"on") {
            next();
            expectWord(u"error", 1002);
            if (isWord(u"resume")) {
                next();
                expectWord(u"next", 1002);
                return make(StmtKind::OnErrorResume, start);
            }
            expectWord(u"goto", 1002);
            // The zero must be a numeric token of type Integer; an expression that works out to
            // zero is refused.
            if (!(at(TokenKind::Number) && cur().value.type == VType::Integer && cur().value.i == 0))
                fail(1002);
            next();
            return make(StmtKind::OnErrorGoto0, start);
        }
        if (w == u"call") {
            next();
            auto s = make(StmtKind::Call, start);
            // postfix(true) takes the parenthesised arguments as well. They are not wrapped in
            // Paren nodes, so "Call F(x)" hands over x itself, unlike the bare statement "F(x)"
            // further down.
            s->target = postfix(true);
            if (s->target->kind != ExprKind::Name && s->target->kind != ExprKind::Call &&
                s->target->kind != ExprKind::Member)
                fail(1002);
            return s;
        }
        if (w == u"set") {
            next();
            auto s = make(StmtKind::Set, start);
            s->target = postfix(true);
            expectOp(u"=", 1011);
            s->value = expression();
            return s;
        }
        // Keywords that can't begin a statement end up here, for example a stray Then or To.
        if (start.kind == TokenKind::Name && IsReserved(w)) fail(1024);
        // An assignment or a call of a Sub.
        ExprPtr target = postfix(true);
        // postfix() doesn't consume "=", so an equals sign straight after the target means
        // assignment. Inside expression() the same sign is a comparison: "a = b = c" assigns the
        // result of b = c to a.
        if (isOp(u"=")) {
            next();
            auto s = make(StmtKind::Assign, start);
            s->target = std::move(target);
            s->value = expression();
            return s;
        }
        auto s = make(StmtKind::Call, start);
        // The parentheses were read as an argument list, so the tree is adjusted here. "F(x)" gets
        // its argument wrapped in a Paren node, "F()" stays as it is, and "F(1, 2)" fails with
        // 1044 because a bare statement can't take a parenthesised list of several arguments.
        if (target->kind == ExprKind::Call && atEndOfStatement()) {
            // "F(x)" as a statement passes the parenthesised expression, by value.
            if (target->args.size() > 1) fail(1044);
            if (target->args.size() == 1 && target->args[0]) {
                auto paren = std::make_unique<Expr>();
                paren->kind = ExprKind::Unary;
                paren->unaryOp = UnaryOp::Paren;
                paren->line = target->args[0]->line;
                paren->column = target->args[0]->column;
                paren->depth = target->args[0]->depth + 1;
                paren->left = std::move(target->args[0]);
                target->args[0] = std::move(paren);
            }
            s->target = std::move(target);
            return s;
        }
        // A call without parentheses: "F a, b" becomes a Call node with F on the left and two
        // arguments. A bare "F" skips this step and keeps its Name node as the target.
        if (!atEndOfStatement()) {
            auto call = std::make_unique<Expr>();
            call->kind = ExprKind::Call;
            call->line = target->line;
            call->column = target->column;
            call->left = std::move(target);
            arguments(*call, false);
            target = std::move(call);
        }
        s->target = std::move(target);
        return s;
    }

    // Constants travel in a Dim statement. consts and dims grow together, so the value at an index
    // belongs to the name at the same index. The cursor is on Const when this is called, with any
    // Private or Public before it already consumed.
    std::unique_ptr<Stmt> constant(const Token& start) {
        if (isWord(u"const")) next();
        auto s = make(StmtKind::Dim, start);
        for (;;) {
            DimItem item;
            item.line = cur().line;
            item.column = cur().column;
            item.name = identifier(&item.folded);
            expectOp(u"=", 1011);
            s->consts.push_back(expression());
            s->dims.push_back(std::move(item));
            if (!isOp(u",")) break;
            next();
        }
        return s;
    }

    // Handles both forms of If. Conditions and their blocks are stored as pairs in branches, in
    // the order they are to be tested, and the Else part goes into body.
    std::unique_ptr<Stmt> ifStatement(const Token& start) {
        next();
        auto s = make(StmtKind::If, start);
        ExprPtr cond = expression();
        expectWord(u"then", 1017);
        // Only a line end, or the end of the script, after Then selects the block form. A colon
        // there still means the single-line form.
        if (!at(TokenKind::EndLine) && !at(TokenKind::End)) {
            // The single-line form: statements up to the end of the line, with an optional Else.
            ++m_singleLineIf;
            Block then = lineStatements();
            s->branches.emplace_back(std::move(cond), std::move(then));
            if (isWord(u"else")) {
                next();
                s->body = lineStatements();
            }
            // Lowered only after the Else part, so that a nested If can share the line. In "If a
            // Then If b Then x Else y" the inner If takes the Else, as it returns last in the
            // recursion and sees the word first.
            --m_singleLineIf;
            // A closing End If on the same line is optional here. It has to start a new statement,
            // as in "If a Then x : End If".
            if (isWord(u"end")) {
                next();
                expectWord(u"if", 1012);
            }
            return s;
        }
        Block then = block();
        s->branches.emplace_back(std::move(cond), std::move(then));
        for (;;) {
            if (isWord(u"elseif")) {
                next();
                ExprPtr c = expression();
                expectWord(u"then", 1017);
                endOfStatement();
                s->branches.emplace_back(std::move(c), block());
                continue;
            }
            if (isWord(u"else")) {
                next();
                s->body = block();
            }
            break;
        }
        expectWord(u"end", 1014);
        expectWord(u"if", 1012);
        return s;
    }

    // Like block(), but a line end stops it and is left for the caller. It may return an empty
    // list, as for the Then part of "If a Then Else y".
    Block lineStatements() {
        Block body;
        for (;;) {
            while (at(TokenKind::Colon)) next();
            if (at(TokenKind::EndLine) || at(TokenKind::End) || isWord(u"else") || isWord(u"end"))
                return body;
            body.push_back(statement());
            endOfStatement();
        }
    }

    // A clause with no items stands for Case Else; the other clauses have at least one. "Case 1 To
    // 5, 9, Is > 20" gives three items: a range with low 1 and high 5, a single value, and a
    // comparison with its operator in op.
    std::unique_ptr<Stmt> selectStatement(const Token& start) {
        next();
        expectWord(u"case", 1021);
        auto s = make(StmtKind::Select, start);
        s->target = expression();
        endOfStatement();
        skipSeparators();
        while (isWord(u"case")) {
            next();
            CaseClause clause;
            if (isWord(u"else")) {
                next();
            } else {
                for (;;) {
                    CaseItem item;
                    if (isWord(u"is")) {
                        next();
                        item.isIs = true;
                        static constexpr std::pair<std::u16string_view, BinOp> kOps[] = {
                            {u"=", BinOp::Eq}, {u"<>", BinOp::Ne}, {u"<", BinOp::Lt},
                            {u">", BinOp::Gt}, {u"<=", BinOp::Le}, {u">=", BinOp::Ge}};
                        bool found = false;
                        // isOp() compares the whole operator text, so "<=" matches one entry and
                        // is not mistaken for "<", whatever the order of the table.
                        for (const auto& [text, op] : kOps) {
                            if (isOp(text)) {
                                item.op = op;
                                found = true;
                            }
                        }
                        if (!found) fail(1002);
                        next();
                        item.low = expression();
                    } else {
                        item.low = expression();
                        if (isWord(u"to")) {
                            next();
                            item.high = expression();
                        }
                    }
                    clause.items.push_back(std::move(item));
                    if (!isOp(u",")) break;
                    next();
                }
            }
            endOfStatement();
            clause.body = block();
            s->cases.push_back(std::move(clause));
        }
        expectWord(u"end", 1014);
        expectWord(u"select", 1022);
        return s;
    }

    // The loop variable must be a plain name, since nameExpr() takes neither an index nor a
    // member. Without a Step the step pointer stays null.
    std::unique_ptr<Stmt> forStatement(const Token& start) {
        next();
        std::unique_ptr<Stmt> s;
        if (isWord(u"each")) {
            next();
            s = make(StmtKind::ForEach, start);
            s->target = nameExpr();
            expectWord(u"in", 1046);
            s->value = expression();
        } else {
            s = make(StmtKind::For, start);
            s->target = nameExpr();
            expectOp(u"=", 1011);
            s->value = expression();
            expectWord(u"to", 1013);
            s->limit = expression();
            if (isWord(u"step")) {
                next();
                s->step = expression();
            }
        }
        endOfStatement();
        // Raised around the body alone, so that Exit For is accepted there and no longer after
        // Next.
        ++m_forDepth;
        s->body = block();
        --m_forDepth;
        expectWord(u"next", 1020);
        // A name after Next is optional. It is skipped and not stored in the statement.
        if (at(TokenKind::Name) && !IsReserved(cur().folded)) next();
        return s;
    }

    // The condition may stand after Do or after Loop, but not at both ends, which fails with 1025.
    // With neither, value stays null and the loop has no condition of its own. conditionFirst is
    // cleared when the test comes after the body.
    std::unique_ptr<Stmt> doStatement(const Token& start) {
        next();
        auto s = make(StmtKind::Do, start);
        if (isWord(u"while") || isWord(u"until")) {
            s->until = isWord(u"until");
            next();
            s->value = expression();
        }
        endOfStatement();
        ++m_doDepth;
        s->body = block();
        --m_doDepth;
        expectWord(u"loop", 1019);
        if (isWord(u"while") || isWord(u"until")) {
            if (s->value) fail(1025);
            s->until = isWord(u"until");
            s->conditionFirst = false;
            next();
            s->value = expression();
        }
        return s;
    }

    ExprPtr nameExpr() {
        auto e = std::make_unique<Expr>();
        e->kind = ExprKind::Name;
        e->line = cur().line;
        e->column = cur().column;
        e->name = identifier(&e->folded);
        return e;
    }

    // Sets the depth to one more than that of the deepest child, skipping arguments that were left
    // out. Call it after the children are attached, or they won't be counted.
    static void finish(Expr& e) {
        int32_t d = 0;
        if (e.left) d = std::max(d, e.left->depth);
        if (e.right) d = std::max(d, e.right->depth);
        for (const ExprPtr& a : e.args) {
            if (a) d = std::max(d, a->depth);
        }
        e.depth = d + 1;
    }

    // The operator loops build long chains without recursing, so the Depth guard doesn't notice
    // them. In "a + b + c + ..." each further operator nests the left side one level deeper, which
    // is what the depth check here limits. The error points at the operator, not at the current
    // token.
    ExprPtr binary(BinOp op, ExprPtr l, ExprPtr r, const Token& at) {
        auto e = std::make_unique<Expr>();
        e->kind = ExprKind::Binary;
        e->binOp = op;
        e->line = at.line;
        e->column = at.column;
        e->left = std::move(l);
        e->right = std::move(r);
        finish(*e);
        if (e->depth > kMaxExprDepth) throw MakeCompileError(1002, at.line, at.column);
        return e;
    }

    ExprPtr unary(UnaryOp op, ExprPtr operand, const Token& at) {
        auto e = std::make_unique<Expr>();
        e->kind = ExprKind::Unary;
        e->unaryOp = op;
        e->line = at.line;
        e->column = at.column;
        e->left = std::move(operand);
        finish(*e);
        return e;
    }

    // Entry point for a whole expression, starting at Imp, the operator that binds loosest. Every
    // nested bracket, index or argument comes back through here and counts as one level of
    // nesting.
    ExprPtr expression() {
        Depth depth(*this);
        return imp();
    }

    template <class Next>
    ExprPtr wordLevel(std::u16string_view word, BinOp op, Next nextLevel) {
        ExprPtr l = (this->*nextLevel)();
        while (isWord(word)) {
            const Token at = cur();
            next();
            l = binary(op, std::move(l), (this->*nextLevel)(), at);
        }
        return l;
    }
    ExprPtr imp() { return wordLevel(u"imp", BinOp::Imp, &Parser::eqv); }
    ExprPtr eqv() { return wordLevel(u"eqv", BinOp::Eqv, &Parser::xorLevel); }
    ExprPtr xorLevel() { return wordLevel(u"xor", BinOp::Xor, &Parser::orLevel); }
    ExprPtr orLevel() { return wordLevel(u"or", BinOp::Or, &Parser::andLevel); }
    ExprPtr andLevel() { return wordLevel(u"and", BinOp::And, &Parser::notLevel); }
    // Sits between And and the comparisons: "Not a = b" negates the result of a = b. The operand
    // is read by notLevel() itself, so Not can be repeated.
    ExprPtr notLevel() {
        if (isWord(u"not")) {
            Depth depth(*this);
            const Token at = cur();
            next();
            return unary(UnaryOp::Not, notLevel(), at);
        }
        return comparison();
    }
    // All comparison operators and Is share one level and group from the left, so "a = b = c"
    // within an expression compares the result of a = b with c.
    ExprPtr comparison() {
        ExprPtr l = concat();
        for (;;) {
            static constexpr std::pair<std::u16string_view, BinOp> kOps[] = {
                {u"=", BinOp::Eq}, {u"<>", BinOp::Ne}, {u"<", BinOp::Lt},
                {u">", BinOp::Gt}, {u"<=", BinOp::Le}, {u">=", BinOp::Ge}};
            const Token at = cur();
            BinOp op = BinOp::Eq;
            bool found = false;
            for (const auto& [text, o] : kOps) {
                if (isOp(text)) {
                    op = o;
                    found = true;
                }
            }
            if (!found && isWord(u"is")) {
                op = BinOp::Is;
                found = true;
            }
            if (!found) return l;
            next();
            l = binary(op, std::move(l), concat(), at);
        }
    }
    // Binds looser than addition, so "n" & 1 + 2 joins "n" with 3.
    ExprPtr concat() {
        ExprPtr l = additive();
        while (isOp(u"&")) {
            const Token at = cur();
            next();
            l = binary(BinOp::Concat, std::move(l), additive(), at);
        }
        return l;
    }
    ExprPtr additive() {
        ExprPtr l = modLevel();
        while (isOp(u"+") || isOp(u"-")) {
            const Token at = cur();
            next();
            l = binary(at.text == u"+" ? BinOp::Add : BinOp::Sub, std::move(l), modLevel(), at);
        }
        return l;
    }
    ExprPtr modLevel() {
        ExprPtr l = intDiv();
        while (isWord(u"mod")) {
            const Token at = cur();
            next();
            l = binary(BinOp::Mod, std::move(l), intDiv(), at);
        }
        return l;
    }
    ExprPtr intDiv() {
        ExprPtr l = multiplicative();
        while (isOp(u"\\")) {
            const Token at = cur();
            next();
            l = binary(BinOp::IntDiv, std::move(l), multiplicative(), at);
        }
        return l;
    }
    ExprPtr multiplicative() {
        ExprPtr l = negation();
        while (isOp(u"*") || isOp(u"/")) {
            const Token at = cur();
            next();
            l = binary(at.text == u"*" ? BinOp::Mul : BinOp::Div, std::move(l), negation(), at);
        }
        return l;
    }
    // A sign binds looser than the power operator, so "-2 ^ 2" is -(2 ^ 2) = -4. A plus sign adds
    // no node; its operand is returned unchanged.
    ExprPtr negation() {
        if (isOp(u"-") || isOp(u"+")) {
            Depth depth(*this);
            const Token at = cur();
            next();
            ExprPtr operand = negation();
            if (at.text == u"-") return unary(UnaryOp::Negate, std::move(operand), at);
            return operand;
        }
        return power();
    }
    // Groups from the left: "2 ^ 3 ^ 2" is (2 ^ 3) ^ 2 = 64. An exponent may carry one sign, which
    // is handled here because postfix() doesn't accept signs. That sign covers the next operand
    // alone, so "2 ^ -1 ^ 2" is (2 ^ -1) ^ 2.
    ExprPtr power() {
        ExprPtr l = postfix(false);
        while (isOp(u"^")) {
            const Token at = cur();
            next();
            ExprPtr r;
            if (isOp(u"-") || isOp(u"+")) {
                Depth depth(*this);
                const Token sign = cur();
                next();
                r = postfix(false);
                if (sign.text == u"-") r = unary(UnaryOp::Negate, std::move(r), sign);
            } else {
                r = postfix(false);
            }
            l = binary(BinOp::Pow, std::move(l), std::move(r), at);
        }
        return l;
    }

    // Fills call.args up to the closing bracket, or up to the end of the statement for a call
    // without brackets. The bracket is left for the caller. The function to call must already be
    // in call.left, because finish() at the end counts its depth.
    void arguments(Expr& call, bool parenthesised) {
        for (;;) {
            if (parenthesised ? isOp(u")") : atEndOfStatement()) break;
            if (isOp(u",")) {
                // A null entry keeps the later arguments in their positions: "a,,b" becomes a,
                // null, b.
                call.args.push_back(nullptr);  // left out
                next();
                continue;
            }
            call.args.push_back(expression());
            if (!isOp(u",")) break;
            next();
            // A comma at the end stands for one more argument that was left out, so "a," becomes
            // a, null. Without this test the loop would stop and lose it.
            if (parenthesised ? isOp(u")") : atEndOfStatement()) call.args.push_back(nullptr);
        }
        finish(call);
        if (call.depth > kMaxExprDepth) fail(1002);
    }

    // Reads a name, a leading-dot member or a primary, then any run of calls and members.
    // "a.b(1).c" is built from the left, each step wrapping the one before. With statementStart
    // set, a literal or a bracketed expression is refused as the beginning.
    ExprPtr postfix(bool statementStart) {
        const Token start = cur();
        ExprPtr e;
        // A member with no left side refers to the object of the enclosing With.
        if (isOp(u".")) {
            next();
            e = std::make_unique<Expr>();
            e->kind = ExprKind::Member;
            e->line = start.line;
            e->column = start.column;
            e->name = identifier(&e->folded);
        } else if (statementStart) {
            e = nameExpr();
        } else {
            e = primary();
            // Literals end here and can't be indexed or have members. Names and bracketed
            // expressions go on to the loop.
            if (e->kind != ExprKind::Name && !(e->kind == ExprKind::Unary && e->unaryOp == UnaryOp::Paren))
                return e;
        }
        for (;;) {
            if (isOp(u"(")) {
                // A call or an index: which one is known only when the name is looked up.
                const Token at = cur();
                next();
                auto call = std::make_unique<Expr>();
                call->kind = ExprKind::Call;
                call->line = at.line;
                call->column = at.column;
                call->left = std::move(e);
                arguments(*call, true);
                expectOp(u")", 1006);
                e = std::move(call);
                continue;
            }
            // The space decides: "F.x" is a member of F, while in "F .x" the dot starts a new
            // operand, so that .x becomes the argument of F.
            if (isOp(u".") && !cur().spaceBefore) {
                next();
                auto member = std::make_unique<Expr>();
                member->kind = ExprKind::Member;
                member->line = cur().line;
                member->column = cur().column;
                // Any word is allowed after the dot, reserved ones included, so identifier() isn't
                // used and "x.End" is valid.
                if (!at(TokenKind::Name)) fail(1010);
                member->name = cur().text;
                member->folded = cur().folded;
                next();
                member->left = std::move(e);
                finish(*member);
                e = std::move(member);
                continue;
            }
            return e;
        }
    }

    // Reads one operand without suffixes. Reserved words that aren't literal values fail with
    // 1023.
    ExprPtr primary() {
        const Token start = cur();
        // Builds the node and also moves past the token, so its callers must not call next()
        // themselves.
        auto literal = [&](Value v) {
            auto e = std::make_unique<Expr>();
            e->kind = ExprKind::Literal;
            e->line = start.line;
            e->column = start.column;
            e->literal = std::move(v);
            next();
            return e;
        };
        switch (start.kind) {
            case TokenKind::Number:
            case TokenKind::String:
            case TokenKind::Date:
                return literal(start.value);
            case TokenKind::Name:
                if (start.folded == u"true") return literal(Value::Boolean(true));
                if (start.folded == u"false") return literal(Value::Boolean(false));
                if (start.folded == u"empty") return literal(Value());
                if (start.folded == u"null") return literal(Value::Null());
                if (start.folded == u"nothing") {
                    ExprPtr e = literal(Value::Nothing());
                    // Nothing gets a node kind of its own, so later code can tell it from an
                    // ordinary literal.
                    e->kind = ExprKind::Nothing;
                    return e;
                }
                if (IsReserved(start.folded)) fail(1023);
                return nameExpr();
            case TokenKind::Op:
                if (start.text == u"(") {
                    next();
                    ExprPtr inner = expression();
                    expectOp(u")", 1006);
                    // Brackets are kept as a Paren node and not dropped, so the tree still shows
                    // the difference between x and (x).
                    return unary(UnaryOp::Paren, std::move(inner), start);
                }
                if (start.text == u".") return postfix(true);
                fail(1023);
            default:
                fail(1023);
        }
    }

    std::vector<Token> m_t;
    size_t m_pos = 0;
    int m_depth = 0;
    // A count, not a flag, because single-line Ifs can nest on one line and the outer one must
    // still accept Else after the inner one is done.
    int m_singleLineIf = 0;
    int m_forDepth = 0;
    int m_doDepth = 0;
    bool m_explicit = false;
    // None in global code. Both Exit and the Private and Public declarations depend on it.
    ExitKind m_inProcedure = ExitKind::None;
};

}  // namespace

// Throws on a syntax error before anything is returned. startLine is stored with the source and
// isn't added to the line numbers in the tree here.
std::unique_ptr<Program> Parse(std::u16string_view text, int32_t startLine) {
    Parser parser(Tokenize(text));
    std::unique_ptr<Program> program = parser.program();
    program->source->text = std::u16string(text);
    program->source->startLine = startLine;
    // All procedures refer to the same SourceInfo as the program, so the text and the Option
    // Explicit flag are held once.
    for (auto& proc : program->procedures) proc->source = program->source;
    Resolve(*program);
    return program;
}

}  // namespace plat::vbs
