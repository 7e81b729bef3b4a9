// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// For loops whose comparisons run once per character: traced by the fuzzer they would cost more
// than the rest of a load. Their branches are covered through the callers.
#if defined(__clang__)
#define BEUGUNG_UNTRACED __attribute__((no_sanitize("coverage")))
#elif defined(__has_attribute)
#if __has_attribute(no_sanitize_coverage)
#define BEUGUNG_UNTRACED __attribute__((no_sanitize_coverage))
#endif
#endif
#ifndef BEUGUNG_UNTRACED
#define BEUGUNG_UNTRACED
#endif
