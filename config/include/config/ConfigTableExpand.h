// Expands ConfigClasses.def with the row macros the includer defined; rows it left undefined
// expand to nothing. All row macros are undefined afterwards, so the file can be included again
// for the next pass. No include guard on purpose.
#ifndef CFG_CLASS
#define CFG_CLASS(C, ID)
#endif
#ifndef CFG_BARE_CLASS
#define CFG_BARE_CLASS(C, ID) CFG_CLASS(C, ID)
#endif
#ifndef CFG_END
#define CFG_END(C)
#endif
#ifndef CFG_FLAG
#define CFG_FLAG(N, X, F, I, FL)
#endif
#ifndef CFG_INT
#define CFG_INT(N, X, F, I, FL)
#endif
#ifndef CFG_UINT
#define CFG_UINT(N, X, F, I, FL)
#endif
#ifndef CFG_INT64
#define CFG_INT64(N, X, F, I, FL)
#endif
#ifndef CFG_UINT64
#define CFG_UINT64(N, X, F, I, FL)
#endif
#ifndef CFG_REAL
#define CFG_REAL(N, X, F, I, FL)
#endif
#ifndef CFG_COLOR
#define CFG_COLOR(N, X, F, I, FL)
#endif
#ifndef CFG_ENUM
#define CFG_ENUM(N, X, F, I, FL, W)
#endif
#ifndef CFG_TEXT
#define CFG_TEXT(N, X, F, I, FL)
#endif
#ifndef CFG_SCRAMBLED
#define CFG_SCRAMBLED(N, X, F)
#endif
#ifndef CFG_TEXTLIST
#define CFG_TEXTLIST(N, X)
#endif
#ifndef CFG_INTLIST
#define CFG_INTLIST(N, X)
#endif
#ifndef CFG_UINTLIST
#define CFG_UINTLIST(N, X)
#endif
#ifndef CFG_CHILD
#define CFG_CHILD(N, X, CC)
#endif
#ifndef CFG_CHILDREN
#define CFG_CHILDREN(N, X, CC)
#endif
#ifndef CFG_NAMED_CHILDREN
#define CFG_NAMED_CHILDREN(N, X, CC)
#endif

#ifndef CFG_FRESH_ID
#define CFG_FRESH_ID(N, X, F) CFG_TEXT(N, X, F, u"", ::config::kFreshId)
#endif
#ifndef CFG_WRAP_CHILD
#define CFG_WRAP_CHILD(N, S)
#endif
#ifndef CFG_WRAP_BROWSE
#define CFG_WRAP_BROWSE(N, S)
#endif
#ifndef CFG_WRAP_EDIT
#define CFG_WRAP_EDIT(N, S)
#endif
#ifndef CFG_WRAP_COMPARE
#define CFG_WRAP_COMPARE()
#endif
// Row variants; a pass that does not tell them apart sees the plain row.
#ifndef CFG_INT_RANGE
#define CFG_INT_RANGE(N, X, F, I, FL, LO, HI) CFG_INT(N, X, F, I, FL)
#endif
#ifndef CFG_REAL_MARKED
#define CFG_REAL_MARKED(N, X, F, I, FL) CFG_REAL(N, X, F, I, FL)
#endif
#ifndef CFG_INTLIST_OLD
#define CFG_INTLIST_OLD(N, X, OLD) CFG_INTLIST(N, X)
#endif
#ifndef CFG_UINTLIST_OLD
#define CFG_UINTLIST_OLD(N, X, OLD) CFG_UINTLIST(N, X)
#endif
#ifndef CFG_INTLIST_EX
#define CFG_INTLIST_EX(N, X, OLD, FL) CFG_INTLIST(N, X)
#endif
#ifndef CFG_TEXTLIST_EX
#define CFG_TEXTLIST_EX(N, X, FL) CFG_TEXTLIST(N, X)
#endif
#ifndef CFG_WRAP_INDEXED
#define CFG_WRAP_INDEXED(N, S)
#endif

#include "config/ConfigClasses.def"

#undef CFG_CLASS
#undef CFG_BARE_CLASS
#undef CFG_END
#undef CFG_FLAG
#undef CFG_INT
#undef CFG_UINT
#undef CFG_INT64
#undef CFG_UINT64
#undef CFG_REAL
#undef CFG_COLOR
#undef CFG_ENUM
#undef CFG_TEXT
#undef CFG_SCRAMBLED
#undef CFG_TEXTLIST
#undef CFG_INTLIST
#undef CFG_UINTLIST
#undef CFG_CHILD
#undef CFG_CHILDREN
#undef CFG_NAMED_CHILDREN
#undef CFG_FRESH_ID
#undef CFG_WRAP_CHILD
#undef CFG_WRAP_BROWSE
#undef CFG_WRAP_EDIT
#undef CFG_WRAP_COMPARE
#undef CFG_INT_RANGE
#undef CFG_REAL_MARKED
#undef CFG_INTLIST_OLD
#undef CFG_UINTLIST_OLD
#undef CFG_INTLIST_EX
#undef CFG_TEXTLIST_EX
#undef CFG_WRAP_INDEXED
