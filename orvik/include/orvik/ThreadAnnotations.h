#pragma once

// Clang's thread-safety attributes: which lock guards a member, which locks a function needs or
// takes. A clang build with -Wthread-safety checks them at compile time; other compilers ignore
// them. The analysis is per function, so a lock taken again by a callee of a holder (the
// recursive locks of the engine) is not a finding.
#if defined(__clang__)
#define VUNA_THREAD_ATTRIBUTE(x) __attribute__((x))
#else
#define VUNA_THREAD_ATTRIBUTE(x)
#endif

#define VUNA_CAPABILITY(name) VUNA_THREAD_ATTRIBUTE(capability(name))
#define VUNA_SCOPED_CAPABILITY VUNA_THREAD_ATTRIBUTE(scoped_lockable)
#define VUNA_GUARDED_BY(lock) VUNA_THREAD_ATTRIBUTE(guarded_by(lock))
#define VUNA_PT_GUARDED_BY(lock) VUNA_THREAD_ATTRIBUTE(pt_guarded_by(lock))
#define VUNA_REQUIRES(...) VUNA_THREAD_ATTRIBUTE(requires_capability(__VA_ARGS__))
#define VUNA_ACQUIRE(...) VUNA_THREAD_ATTRIBUTE(acquire_capability(__VA_ARGS__))
#define VUNA_RELEASE(...) VUNA_THREAD_ATTRIBUTE(release_capability(__VA_ARGS__))
#define VUNA_TRY_ACQUIRE(...) VUNA_THREAD_ATTRIBUTE(try_acquire_capability(__VA_ARGS__))
#define VUNA_EXCLUDES(...) VUNA_THREAD_ATTRIBUTE(locks_excluded(__VA_ARGS__))
#define VUNA_ASSERT_CAPABILITY(lock) VUNA_THREAD_ATTRIBUTE(assert_capability(lock))
#define VUNA_RETURN_CAPABILITY(lock) VUNA_THREAD_ATTRIBUTE(lock_returned(lock))
#define VUNA_NO_THREAD_SAFETY_ANALYSIS VUNA_THREAD_ATTRIBUTE(no_thread_safety_analysis)
