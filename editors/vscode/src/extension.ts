// Starts korac lsp for scenario sources. A source is recognised by the
// project file beside it (SOURCE.krv names SOURCE) or by the patterns of the
// kora.sources setting; such a file is given the kora language, which opens
// as Shift-JIS.
import * as vscode from 'vscode';
import { LanguageClient, LanguageClientOptions, ServerOptions } from 'vscode-languageclient/node';

let client: LanguageClient | undefined;

function isScenario(document: vscode.TextDocument, sources: Set<string>): boolean {
  if (document.uri.scheme !== 'file' || document.languageId === 'kora') return false;
  const file = document.uri.fsPath;
  if (sources.has(file)) return true;
  const patterns = vscode.workspace.getConfiguration('kora').get<string[]>('sources', []);
  return patterns.some((pattern) => vscode.languages.match({ pattern }, document) > 0);
}

async function projectSources(): Promise<Set<string>> {
  const projects = await vscode.workspace.findFiles('**/*.krv', '**/node_modules/**', 1000);
  return new Set(projects.map((uri) => uri.fsPath.slice(0, -'.krv'.length)));
}

export async function activate(context: vscode.ExtensionContext): Promise<void> {
  const configuration = vscode.workspace.getConfiguration('kora');
  const serverOptions: ServerOptions = {
    command: configuration.get<string>('korac.path', 'korac') || 'korac',
    args: ['lsp'],
  };
  const clientOptions: LanguageClientOptions = {
    documentSelector: [{ scheme: 'file', language: 'kora' }],
    // VS Code shows the pictures a hover carries.
    initializationOptions: { severity: configuration.get('severity', {}), hoverPictures: true },
    synchronize: { configurationSection: 'kora' },
  };
  client = new LanguageClient('kora', 'KORA Scenario', serverOptions, clientOptions);
  await client.start();

  let sources = await projectSources();
  const mark = async (document: vscode.TextDocument) => {
    if (isScenario(document, sources)) await vscode.languages.setTextDocumentLanguage(document, 'kora');
  };
  const watcher = vscode.workspace.createFileSystemWatcher('**/*.krv');
  const refresh = async () => {
    sources = await projectSources();
    vscode.workspace.textDocuments.forEach(mark);
  };
  watcher.onDidCreate(refresh);
  watcher.onDidDelete(refresh);
  context.subscriptions.push(watcher, vscode.workspace.onDidOpenTextDocument(mark));
  vscode.workspace.textDocuments.forEach(mark);
  context.subscriptions.push(
    vscode.commands.registerCommand('kora.openAsScenario', async () => {
      const editor = vscode.window.activeTextEditor;
      if (editor) await vscode.languages.setTextDocumentLanguage(editor.document, 'kora');
    }),
  );
}

export async function deactivate(): Promise<void> {
  if (client) await client.stop();
}
