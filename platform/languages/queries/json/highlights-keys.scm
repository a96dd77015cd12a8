; Later patterns win for the same node, and the grammar's own file lists
; `(string) @string` after its key pattern: restate the key pattern last so
; that object keys keep their own colour.
(pair
  key: (_) @string.special.key)
