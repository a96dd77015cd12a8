/* Compiled against the grammar's own old tree_sitter/parser.h, never the runtime's. */
#define tree_sitter_graphql tree_sitter_graphql_old_layout
#include "parser.c"
#undef tree_sitter_graphql

#include "legacy_graphql_tables.h"

/* Fills in the counts and table pointers that the converted language reuses; the action count is
   the element count of the action array. */
void legacy_graphql_tables(LegacyGraphqlTables* out) {
  out->version = LANGUAGE_VERSION;
  out->symbol_count = SYMBOL_COUNT;
  out->alias_count = ALIAS_COUNT;
  out->token_count = TOKEN_COUNT;
  out->external_token_count = EXTERNAL_TOKEN_COUNT;
  out->state_count = STATE_COUNT;
  out->parse_action_count = (uint32_t)(sizeof(ts_parse_actions) / sizeof(ts_parse_actions[0]));
  out->max_alias_sequence_length = MAX_ALIAS_SEQUENCE_LENGTH;
  /* The grammar's name symbol serves as the keyword capture token, so keywords are checked against
     text that the lexer first matches as a name. */
  out->keyword_capture_token = sym_Name;
  out->symbol_names = (const char* const*)ts_symbol_names;
  /* The two-dimensional parse table is handed over as a flat pointer to its first element, row
     after row. */
  out->parse_table = &ts_parse_table[0][0];
}

LegacyGraphqlSymbolMetadata legacy_graphql_symbol_metadata(uint32_t symbol) {
  /* A symbol out of range reports as neither visible nor named. */
  LegacyGraphqlSymbolMetadata metadata = {false, false};
  if (symbol < SYMBOL_COUNT) {
    metadata.visible = ts_symbol_metadata[symbol].visible;
    metadata.named = ts_symbol_metadata[symbol].named;
  }
  return metadata;
}

/* Reads one slot of the old action array either as a header (count and reusable) or as an action,
   because the two share one slot. An index out of range gives a slot of zeros. */
LegacyGraphqlActionSlot legacy_graphql_action_slot(uint32_t index, bool as_header) {
  LegacyGraphqlActionSlot slot = {0};
  if (index >= sizeof(ts_parse_actions) / sizeof(ts_parse_actions[0])) return slot;
  const TSParseActionEntry* entry = &ts_parse_actions[index];
  if (as_header) {
    slot.count = entry->count;
    slot.reusable = entry->reusable;
    return slot;
  }
  const TSParseAction* action = &entry->action;
  /* A shift fills state, extra and repetition; a reduce fills symbol, precedence and child count;
     any other kind keeps only its type. */
  slot.type = (uint8_t)action->type;
  if (action->type == TSParseActionTypeShift) {
    slot.state = action->params.state;
    slot.extra = action->params.extra;
    slot.repetition = action->params.repetition;
  } else if (action->type == TSParseActionTypeReduce) {
    slot.symbol = action->params.symbol;
    slot.dynamic_precedence = action->params.dynamic_precedence;
    slot.child_count = action->params.child_count;
  }
  return slot;
}

/* A state past STATE_COUNT gives 0 for both the lex state and the external lex state. */
void legacy_graphql_lex_mode(uint32_t state, uint16_t* lex_state, uint16_t* external_lex_state) {
  *lex_state = state < STATE_COUNT ? ts_lex_modes[state].lex_state : 0;
  *external_lex_state = state < STATE_COUNT ? ts_lex_modes[state].external_lex_state : 0;
}

/* Reports the offsets of TSLexer's fields as this unit's old header lays them out, so they can be
   compared with the runtime's layout. */
void legacy_graphql_lexer_offsets(size_t offsets[LEGACY_GRAPHQL_LEXER_FIELDS]) {
  offsets[0] = offsetof(TSLexer, lookahead);
  offsets[1] = offsetof(TSLexer, result_symbol);
  offsets[2] = offsetof(TSLexer, advance);
  offsets[3] = offsetof(TSLexer, mark_end);
  offsets[4] = offsetof(TSLexer, get_column);
  offsets[5] = offsetof(TSLexer, is_at_included_range_start);
}

/* The void pointer lets the C++ side pass the runtime's lexer without this unit seeing the runtime
   header; the cast reads it as the old struct. */
bool legacy_graphql_lex(void* lexer, uint16_t state) { return ts_lex((TSLexer*)lexer, state); }
bool legacy_graphql_lex_keywords(void* lexer, uint16_t state) { return ts_lex_keywords((TSLexer*)lexer, state); }
