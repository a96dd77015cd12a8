; GraphQL highlights for the grammar's PascalCase node names.

(comment) @comment

(StringValue) @string
(Description (StringValue) @comment)

(IntValue) @number
(FloatValue) @number
(BooleanValue) @boolean
(NullValue) @constant.builtin
(EnumValue (Name) @constant)

(Variable) @variable
(Variable "$" @punctuation.special)

(OperationType) @keyword
(Directive "@" @attribute (Name) @attribute)
(DirectiveDefinition "@" @attribute (Name) @attribute)
(DirectiveLocation) @constant

(Field (Name) @property)
(Field (Alias (Name) @property))
(ObjectField (Name) @property)
(Argument (Name) @variable.parameter)
(InputValueDefinition (Name) @variable.parameter)
(FieldDefinition (Name) @property)
(EnumValueDefinition (EnumValue (Name) @constant))

(NamedType (Name) @type)
(OperationDefinition (Name) @function)
(FragmentName (Name) @function)
(FragmentDefinition (FragmentName) @function)
(ScalarTypeDefinition (Name) @type)
(ObjectTypeDefinition (Name) @type)
(InterfaceTypeDefinition (Name) @type)
(UnionTypeDefinition (Name) @type)
(EnumTypeDefinition (Name) @type)
(InputObjectTypeDefinition (Name) @type)
(ScalarTypeExtension (Name) @type)
(ObjectTypeExtension (Name) @type)
(InterfaceTypeExtension (Name) @type)
(UnionTypeExtension (Name) @type)
(EnumTypeExtension (Name) @type)
(InputObjectTypeExtension (Name) @type)

[
  "query"
  "mutation"
  "subscription"
  "fragment"
  "on"
  "schema"
  "extend"
  "scalar"
  "type"
  "interface"
  "union"
  "enum"
  "input"
  "implements"
  "directive"
] @keyword

[
  "="
  "!"
  "&"
  "|"
  "..."
] @operator

[
  "{"
  "}"
  "("
  ")"
  "["
  "]"
] @punctuation.bracket

[
  ":"
  (comma)
] @punctuation.delimiter
