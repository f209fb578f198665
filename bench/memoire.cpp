/*
 * Replaces the global operator new and delete of the whole binary so that the heap in use and its
 * peak can be read at any moment. Each allocation passes through pris, which adds the block's size
 * and raises the peak; each release passes through rendu, which subtracts it and frees. To measure
 * one piece of work, call remettre_pic before it and pic after it; direct malloc calls are not
 * counted.
 */
#include "memoire.h"

#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace memoire {

namespace {

std::atomic<size_t> usage{0}, plus_haut{0};

void* pris(void* p) {
  if (!p) throw std::bad_alloc();
  // The usable size is counted, not the requested one, because rendu has only the pointer to find
  // the same amount again. fetch_add returns the old total: 100 plus a 24-byte block gives n =
  // 124.
  size_t n = usage.fetch_add(malloc_usable_size(p), std::memory_order_relaxed) + malloc_usable_size(p);
  size_t h = plus_haut.load(std::memory_order_relaxed);
  // A failed exchange reloads h, so the loop ends once another thread has stored a higher peak.
  while (n > h && !plus_haut.compare_exchange_weak(h, n, std::memory_order_relaxed)) {
  }
  return p;
}

void rendu(void* p) {
  if (!p) return;
  // The size must be read before the block is freed.
  usage.fetch_sub(malloc_usable_size(p), std::memory_order_relaxed);
  std::free(p);
}

void* aligne(size_t n, std::align_val_t a) {
  size_t al = static_cast<size_t>(a);
  // Rounds the size up to a multiple of the alignment, as aligned_alloc expects: 100 at 64 gives
  // 128.
  return std::aligned_alloc(al, (n + al - 1) / al * al);
}

}  // namespace

size_t en_usage() { return usage.load(); }
size_t pic() { return plus_haut.load(); }
void remettre_pic() { plus_haut.store(usage.load()); }

}  // namespace memoire

// malloc(0) may return null, which pris would take for a failure, so one byte is asked for.
void* operator new(size_t n) { return memoire::pris(std::malloc(n ? n : 1)); }
void* operator new[](size_t n) { return memoire::pris(std::malloc(n ? n : 1)); }
void* operator new(size_t n, const std::nothrow_t&) noexcept {
  try {
    return memoire::pris(std::malloc(n ? n : 1));
  } catch (...) {
    return nullptr;
  }
}
void* operator new[](size_t n, const std::nothrow_t& t) noexcept { return operator new(n, t); }
void* operator new(size_t n, std::align_val_t a) { return memoire::pris(memoire::aligne(n ? n : 1, a)); }
void* operator new[](size_t n, std::align_val_t a) { return memoire::pris(memoire::aligne(n ? n : 1, a)); }
void operator delete(void* p) noexcept { memoire::rendu(p); }
void operator delete[](void* p) noexcept { memoire::rendu(p); }
void operator delete(void* p, size_t) noexcept { memoire::rendu(p); }
void operator delete[](void* p, size_t) noexcept { memoire::rendu(p); }
void operator delete(void* p, std::align_val_t) noexcept { memoire::rendu(p); }
void operator delete[](void* p, std::align_val_t) noexcept { memoire::rendu(p); }
void operator delete(void* p, size_t, std::align_val_t) noexcept { memoire::rendu(p); }
void operator delete[](void* p, size_t, std::align_val_t) noexcept { memoire::rendu(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { memoire::rendu(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { memoire::rendu(p); }
