#pragma once

// The line engine: the library every view, search and filter reads files through.
//
// Reading. A SectionFile shows one physical file from a section start to its end and owns the
// ReadBuffer windows that are loaded from it; reads copy what a sharing buffer already holds and
// read only the rest. Every reader works through a SharedFileHandle: open only while used, pread
// into aligned memory, never a mapping, and a change check by (device, inode), size and
// modification time of the path against the open descriptor. A file on a network file system
// can be read through a NetworkMirror, a local temporary copy shared through FileMirrorRegistry.
//
// Text. Code pages (CodePages.h) load single-byte tables from mapping files; a CodePageDecoder
// turns a file's bytes into UTF-16 for display and search texts into the file's bytes.
//
// Work. WorkTuningTable sizes the thread pools and blocks of each kind of work.
//
// Lines. A VirtualLineFile divides its section into blocks and keeps one 33-byte BlockEntry per
// block (exact when analysed, estimated until then) and the LineRecords of one page (two blocks).
// BlockLineCounter counts a block's line feeds with SIMD; QuickInfo looks at a file's head only;
// GetLineDisplayText turns a record into display text.
//
// Background work. Each VirtualLineFile runs its actions (line information, appended data,
// find, filter, delta times, clear, reset) on its action thread and checks for changes on its
// update checker. Find (PrepareFind, SearchContext, SearchWorkPackage), filtering (StartFilter,
// FilterPassDriver, FilterOutput, RuntimeFilterThread), the delta-time passes (CollectionDriver,
// DeltaSearchDriver over TimestampFormat) and thread splitting (SplitThreads, SplitPassDriver,
// SplitOutputManager) cut the section into DataProvider chunks for a pool and put the chunk
// results back in file order before anything is stored. LineRangeSet holds the selection, the
// previous selection, the snippet ranges and the marks as line ranges; TimePatternDetector
// proposes a time-stamp pattern; SplitFile and ApplyModifications write parts and modified
// copies of the file, never losing the original.
//
// Some classes were named twice in the design; one class carries both roles:
//   SearchContext = SearchInput; SearchTerm = the expression search record; the search driver
//     is VirtualLineFile::SearchFile. FilterRun = LineMapRecord (runs next to each other merge).
//     Delta-time matches are FindMatch records (TimeSearchMatch) in the running find result;
//     collected deltas go to the file's delta table.
//   SharedFileHandle: CheckChange = Check, ReleaseUse = Release, base offset = section start,
//     reload flag = mirror-invalid byte, SetSectionStart moves the base offset.
//   NetworkMirror = FileMirror; FileMirrorRegistry::Acquire/Release = AcquireNetworkMirror /
//     ReleaseNetworkMirror.
//   SectionFile::SetMarks / ResetMarks / GetBufferLock = FileReader::PublishRange /
//     WithdrawRange / GetLock; ReadBuffer::share = its mode byte, rangeStart/rangeEnd = its marks.
//   FileState is the result of a check (Unknown ... Recreated); the snapshot a check keeps is
//     FileSnapshot.
//   BlockEntry = BlockInfo (the 33-byte layout: checksum in place of the file offset);
//     VirtualLineFile::AnalyzeBlockText = CountBlockLines (with ComputeBlockInfo below it);
//     BuildBlockLineTable = BuildLineRecords; the line table = the line records (LineRecord).
//   CallbackEvent = LineFileEvent; the block lock = the buffer lock of the line table;
//     the analysed-block count and line-end total = the totals of full blocks; the last
//     contiguous block = the analysed-block watermark.
//   PatternItemList / PatternItem are class templates over char and char16_t (PatternItemList8,
//     PatternItemList16); the matcher's field names hold, the parser's flags are PatternItem's
//     markupError / sizeError / contentFlagError. SplitText = SplitString.
//   The "standard regular-expression objects" of a ValueExtractionPattern are Regex8 / Regex16
//     (PCRE2 with the JIT); mode 0 (Text) searches through TextSearcher, never a regex.
//   DataProvider / ReadBlock / Chunk are class templates over char and char16_t. BlockChunk =
//     Chunk; DataProvider::Next = NextChunk, Release = ReleaseChunk, BlockReleased = BlockFreed,
//     GetFreeChunk = GetChunkRecord; ReadBlock::Load = Fill, CutLines = SplitAtLastLine,
//     AddLineChunks = SplitIntoChunks, Release = ReleaseChunk; head/tail buffer = join/carry
//     buffer; split depth = split budget; ReadBlock's descriptor index = its sequence number;
//     Chunk's wrapped = final, whole lines = valid; the read lock, queue lock and pool lock are
//     the read, queue and node locks.

#include "engine/BlockEntry.h"
#include "engine/BlockLineCounter.h"
#include "engine/BufferedFileWriter.h"
#include "engine/CallbackEvent.h"
#include "engine/CodePageDecoder.h"
#include "engine/CodePages.h"
#include "engine/FileMirrorRegistry.h"
#include "engine/FileState.h"
#include "engine/FileChangeCallback.h"
#include "engine/FilterEntry.h"
#include "engine/FindMatch.h"
#include "engine/FindParameters.h"
#include "engine/FindResultSlot.h"
#include "engine/internal/JoinAndDeleteThread.h"
#include "engine/LineDisplayText.h"
#include "engine/LineRecord.h"
#include "engine/LineTranslator.h"
#include "engine/NetworkMirror.h"
#include "engine/NetworkPath.h"
#include "engine/OpenSettings.h"
#include "engine/QuickInfo.h"
#include "engine/ReadBuffer.h"
#include "engine/SectionFile.h"
#include "engine/SharedFileHandle.h"
#include "engine/internal/SharedFileHandleUse.h"
#include "engine/internal/SplitString.h"
#include "engine/ThreadSplitSettings.h"
#include "engine/TimestampFormat.h"
#include "engine/TracedCriticalSection.h"
#include "engine/TracedLock.h"
#include "engine/VirtualLineFile.h"
#include "engine/VirtualLineFileCallback.h"
#include "engine/WorkTuningTable.h"
