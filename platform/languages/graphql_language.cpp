/*
 * Converts the GraphQL grammar's tables, compiled against an older parser header, into a
 * `TSLanguage` that the current runtime can load. One process-wide object's constructor first
 * checks that the lexer fields the old lex functions touch sit at the same offsets. It then copies
 * symbol metadata, parse actions and lex modes into vectors it owns. The language points at those
 * vectors and reuses the old parse table and symbol names as they are. `graphqlGrammar` builds the
 * object once and returns null when the check failed.
 */
#include "platform/languages/graphql_language.h"

#include <cstddef>
#include <cstdio>
#include <vector>

// The runtime's own layout (ABI 15); the grammar's old header stays in the other unit.
#include <tree_sitter/parser.h>

#include "platform/languages/legacy_graphql_tables.h"

namespace languages {
namespace {

// These thin wrappers give the runtime function pointers with its own signature around the old C
// lex entry points, which take the lexer as an untyped pointer.
bool lex(TSLexer* lexer, TSStateId state) { return legacy_graphql_lex(lexer, state); }
bool lexKeywords(TSLexer* lexer, TSStateId state) { return legacy_graphql_lex_keywords(lexer, state); }

// The old lex functions are handed the runtime's lexer: its leading fields
// must sit where the old struct had them.
bool lexerLayoutsAgree() {
  // Compares the offsets one field at a time; a single mismatch marks the grammar unusable, so the
  // old lexer never reads the wrong fields.
  std::size_t old[LEGACY_GRAPHQL_LEXER_FIELDS];
  legacy_graphql_lexer_offsets(old);
  const std::size_t current[LEGACY_GRAPHQL_LEXER_FIELDS] = {
      offsetof(TSLexer, lookahead), offsetof(TSLexer, result_symbol), offsetof(TSLexer, advance),
      offsetof(TSLexer, mark_end),  offsetof(TSLexer, get_column),    offsetof(TSLexer, is_at_included_range_start)};
  for (int i = 0; i < LEGACY_GRAPHQL_LEXER_FIELDS; ++i) {
    if (old[i] != current[i]) return false;
  }
  return true;
}

// Every table the converted language points into; built once, kept for the process.
struct ConvertedGraphql {
  std::vector<TSSymbolMetadata> metadata;
  std::vector<TSParseActionEntry> actions;
  std::vector<TSLexerMode> lexModes;
  std::vector<TSSymbol> publicSymbols;
  std::vector<TSStateId> primaryStates;
  std::vector<uint16_t> aliasMap{0};
  TSLanguage language{};
  bool usable = false;

  ConvertedGraphql() {
    if (!lexerLayoutsAgree()) {
      std::fprintf(stderr, "GraphQL grammar: the lexer layouts differ; GraphQL text stays plain\n");
      return;
    }
    LegacyGraphqlTables old;
    legacy_graphql_tables(&old);

    for (uint32_t symbol = 0; symbol < old.symbol_count; ++symbol) {
      auto flags = legacy_graphql_symbol_metadata(symbol);
      // Only visibility and namedness carry over; the third flag is false for every symbol.
      metadata.push_back({flags.visible, flags.named, false});
      // Each public symbol maps to itself, just as each state below is its own primary state.
      publicSymbols.push_back(static_cast<TSSymbol>(symbol));
    }
    // Each header is followed by its `count` actions.
    actions.resize(old.parse_action_count);
    // Walks the table one header at a time: index i is a header, the next header.count slots are
    // its actions, and then i jumps past them. Example: a header at 0 with count 2 fills slots 1
    // and 2, and the next header is read at 3. The inner bound stops at the table's end if a count
    // would run past it.
    for (uint32_t i = 0; i < old.parse_action_count;) {
      auto header = legacy_graphql_action_slot(i, true);
      actions[i].entry.count = header.count;
      actions[i].entry.reusable = header.reusable;
      for (uint32_t k = 1; k <= header.count && i + k < old.parse_action_count; ++k) {
        auto slot = legacy_graphql_action_slot(i + k, false);
        TSParseAction& action = actions[i + k].action;
        if (slot.type == TSParseActionTypeShift) {
          action.shift = {slot.type, slot.state, slot.extra, slot.repetition};
        } else if (slot.type == TSParseActionTypeReduce) {
          action.reduce = {slot.type, slot.child_count, slot.symbol, slot.dynamic_precedence, 0};
        } else {
          // Action kinds other than shift and reduce carry only their type.
          action.type = slot.type;
        }
      }
      i += 1 + header.count;
    }
    for (uint32_t state = 0; state < old.state_count; ++state) {
      TSLexerMode mode{};  // no reserved-word set: GraphQL keywords stay usable as names
      legacy_graphql_lex_mode(state, &mode.lex_state, &mode.external_lex_state);
      lexModes.push_back(mode);
      primaryStates.push_back(static_cast<TSStateId>(state));
    }

    language.abi_version = TREE_SITTER_LANGUAGE_VERSION;
    language.symbol_count = old.symbol_count;
    language.alias_count = old.alias_count;
    language.token_count = old.token_count;
    language.external_token_count = old.external_token_count;
    language.state_count = old.state_count;
    // With every state counted as large, the runtime looks each state up in the full parse_table,
    // which is why both small-table pointers are null.
    language.large_state_count = old.state_count;  // every state keeps its full row
    language.production_id_count = 1;
    language.field_count = 0;
    language.max_alias_sequence_length = old.max_alias_sequence_length;
    // The old parse table and symbol names are used in place. The re-laid-out tables live in this
    // struct's vectors, which must not be resized after their data pointers are taken here.
    language.parse_table = old.parse_table;
    language.small_parse_table = nullptr;
    language.small_parse_table_map = nullptr;
    language.parse_actions = actions.data();
    language.symbol_names = old.symbol_names;
    language.field_names = nullptr;
    language.field_map_slices = nullptr;
    language.field_map_entries = nullptr;
    language.symbol_metadata = metadata.data();
    language.public_symbol_map = publicSymbols.data();
    language.alias_map = aliasMap.data();
    language.alias_sequences = nullptr;
    language.lex_modes = lexModes.data();
    language.lex_fn = lex;
    language.keyword_lex_fn = lexKeywords;
    language.keyword_capture_token = old.keyword_capture_token;
    // No external scanner: the value-initialized struct leaves its functions null.
    language.external_scanner = {};
    language.primary_state_ids = primaryStates.data();
    language.name = "graphql";
    language.reserved_words = nullptr;
    language.max_reserved_word_set_size = 0;
    language.supertype_count = 0;
    language.supertype_symbols = nullptr;
    language.supertype_map_slices = nullptr;
    language.supertype_map_entries = nullptr;
    language.metadata = {1, 0, 0};  // the grammar package's version
    usable = true;
  }
};

}  // namespace

const TSLanguage* graphqlGrammar() {
  // Never destroyed: parsers on other queues may still use the tables while the process exits.
  static const auto& converted = *new const ConvertedGraphql;
  // A failed layout check leaves `usable` false. Later calls then return null again with no second
  // report, because the constructor runs only once.
  return converted.usable ? &converted.language : nullptr;
}

}  // namespace languages
