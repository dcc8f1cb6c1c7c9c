'use strict';
// The stand-in server's lint rules, run by ./test: the recommended set for Node.js CommonJS, and
// the folders' order: domain/ sits beneath rest/ and socket/, which never import each other.
const js = require('@eslint/js');
const globals = require('globals');

// A rule refusing require() of a path that starts with one of these.
const noRequireOf = (prefixes, why) => ['error', ...prefixes.map((prefix) => ({
  selector: `CallExpression[callee.name='require'] > Literal[value=/^${prefix.replace(/[./]/g, '\\$&')}/]`,
  message: why,
}))];

module.exports = [
  { ignores: ['node_modules/'] },
  js.configs.recommended,
  {
    languageOptions: { ecmaVersion: 2024, sourceType: 'commonjs', globals: { ...globals.node } },
    rules: {
      'no-unused-vars': ['error', { args: 'none', caughtErrors: 'none' }],
      // Log lines and name rules match control characters on purpose.
      'no-control-regex': 'off',
    },
  },
  {
    files: ['rest/**'],
    rules: { 'no-restricted-syntax': noRequireOf(['../socket/'], 'rest/ reaches the live side through domain/, never socket/') },
  },
  {
    files: ['socket/**'],
    rules: { 'no-restricted-syntax': noRequireOf(['../rest/'], 'socket/ reaches the routes\' state through domain/, never rest/') },
  },
  {
    files: ['domain/**'],
    rules: { 'no-restricted-syntax': noRequireOf(['../rest/', '../socket/'], 'domain/ sits beneath rest/ and socket/') },
  },
];
