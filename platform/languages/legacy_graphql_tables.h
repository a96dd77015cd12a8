#pragma once

/* A neutral view of the GraphQL grammar's tables, which are laid out for an
   older runtime. Only plain C types cross it, so neither side sees the other's
   tree_sitter/parser.h. */

#include <stdbool.h>
#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct {
  uint32_t version;
  uint32_t symbol_count;
  uint32_t alias_count;
  uint32_t token_count;
  uint32_t external_token_count;
  uint32_t state_count;
  uint32_t parse_action_count;
  uint16_t max_alias_sequence_length;
  uint16_t keyword_capture_token;
  const char* const* symbol_names;
  const uint16_t* parse_table; /* state_count rows of symbol_count entries */
} LegacyGraphqlTables;

typedef struct {
  bool visible;
  bool named;
} LegacyGraphqlSymbolMetadata;

/* One slot of the parse-action list: either a header (count, reusable) that
   precedes its actions, or one action. */
typedef struct {
  uint8_t count;
  bool reusable;
  uint8_t type;
  uint16_t state;
  bool extra;
  bool repetition;
  uint16_t symbol;
  int16_t dynamic_precedence;
  uint8_t child_count;
} LegacyGraphqlActionSlot;

/* Offsets of the lexer fields the old lex functions use, in their order:
   lookahead, result_symbol, advance, mark_end, get_column, is_at_included_range_start. */
enum { LEGACY_GRAPHQL_LEXER_FIELDS = 6 };

void legacy_graphql_tables(LegacyGraphqlTables* out);
LegacyGraphqlSymbolMetadata legacy_graphql_symbol_metadata(uint32_t symbol);
LegacyGraphqlActionSlot legacy_graphql_action_slot(uint32_t index, bool as_header);
void legacy_graphql_lex_mode(uint32_t state, uint16_t* lex_state, uint16_t* external_lex_state);
void legacy_graphql_lexer_offsets(size_t offsets[LEGACY_GRAPHQL_LEXER_FIELDS]);
/* The lexer is the runtime's; its leading fields are laid out as the old one's. */
bool legacy_graphql_lex(void* lexer, uint16_t state);
bool legacy_graphql_lex_keywords(void* lexer, uint16_t state);

#ifdef __cplusplus
}
#endif
