<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de">
<context>
    <name>Tagwright</name>
    <message>
        <source>Usage: tagwright [--new-instance] [FILE...]
       tagwright --help | --version

Tagwright writes the HTML source of web pages. Each FILE opens in a tab of
its own, in the order given, as File &gt; Open would. While Tagwright runs on
the same display, the files open in its window instead, and this command
ends at once.

  --new-instance  start a program of its own even while one runs
  --help          print this help and exit
  --version       print the version and exit
</source>
        <translation>Aufruf: tagwright [--new-instance] [DATEI...]
        tagwright --help | --version

Tagwright schreibt den HTML-Quelltext von Webseiten. Jede DATEI öffnet sich in
einem eigenen Reiter, in der angegebenen Reihenfolge, wie mit Datei &gt; Öffnen.
Läuft Tagwright schon auf derselben Anzeige, öffnen sich die Dateien in seinem
Fenster, und dieser Aufruf endet sofort.

  --new-instance  ein eigenes Programm starten, auch wenn schon eines läuft
  --help          diese Hilfe ausgeben und beenden
  --version       die Version ausgeben und beenden
</translation>
    </message>
    <message>
        <source>unknown option %1</source>
        <translation>unbekannte Option %1</translation>
    </message>
    <message>
        <source>tagwright: needs a graphical session (X11 or Wayland), and neither DISPLAY nor WAYLAND_DISPLAY is set</source>
        <translation>tagwright: braucht eine grafische Sitzung (X11 oder Wayland), aber weder DISPLAY noch WAYLAND_DISPLAY ist gesetzt</translation>
    </message>
    <message>
        <source>Do you want to save?</source>
        <translation>Möchten Sie speichern?</translation>
    </message>
    <message>
        <source>Save?</source>
        <translation>Speichern?</translation>
    </message>
    <message>
        <source>Opening New Document</source>
        <translation>Neues Dokument öffnen</translation>
    </message>
    <message>
        <source>Overwrite File?</source>
        <translation>Datei überschreiben?</translation>
    </message>
    <message>
        <source>Overwrite</source>
        <translation>Überschreiben</translation>
    </message>
    <message>
        <source>There is not enough memory to finish this. Nothing was changed: the text, the title and the file are as they were.</source>
        <translation>Der Speicher reicht nicht aus, um dies abzuschließen. Nichts wurde geändert: Text, Titel und Datei sind, wie sie waren.</translation>
    </message>
    <message>
        <source>Reload</source>
        <translation>Neu laden</translation>
    </message>
    <message>
        <source>Open Recent</source>
        <translation>Zuletzt geöffnet</translation>
    </message>
    <message>
        <source>All Files (*.*)|*.*|HTML Files (*.htm);(*.html)|*.htm;*.html|Text Files (*.txt)|*.txt|</source>
        <translation>Alle Dateien (*.*)|*.*|HTML-Dateien (*.htm);(*.html)|*.htm;*.html|Textdateien (*.txt)|*.txt|</translation>
    </message>
    <message>
        <source>All Files (*.*)|*.*|Graphic Files (*.jpg);(*.gif);(*.bmp)|*.jpg;*.jpeg;*.gif;*.bmp|</source>
        <translation>Alle Dateien (*.*)|*.*|Grafikdateien (*.jpg);(*.gif);(*.bmp)|*.jpg;*.jpeg;*.gif;*.bmp|</translation>
    </message>
    <message>
        <source>All Files (*.*)|*.*|</source>
        <translation>Alle Dateien (*.*)|*.*|</translation>
    </message>
    <message>
        <source>Heading 1</source>
        <translation>Überschrift 1</translation>
    </message>
    <message>
        <source>Heading 2</source>
        <translation>Überschrift 2</translation>
    </message>
    <message>
        <source>Heading 3</source>
        <translation>Überschrift 3</translation>
    </message>
    <message>
        <source>Heading 4</source>
        <translation>Überschrift 4</translation>
    </message>
    <message>
        <source>Heading 5</source>
        <translation>Überschrift 5</translation>
    </message>
    <message>
        <source>Heading 6</source>
        <translation>Überschrift 6</translation>
    </message>
    <message>
        <source>Bold</source>
        <translation>Fett</translation>
    </message>
    <message>
        <source>Italic</source>
        <translation>Kursiv</translation>
    </message>
    <message>
        <source>Underline</source>
        <translation>Unterstrichen</translation>
    </message>
    <message>
        <source>Preformatted</source>
        <translation>Vorformatiert</translation>
    </message>
    <message>
        <source>Blink</source>
        <translation>Blink</translation>
    </message>
    <message>
        <source>Center</source>
        <translation>Mittig</translation>
    </message>
    <message>
        <source>Line break</source>
        <translation>Zeilenumbruch</translation>
    </message>
    <message>
        <source>List item</source>
        <translation>Listeneintrag</translation>
    </message>
    <message>
        <source>Definition term</source>
        <translation>Definitionsbegriff</translation>
    </message>
    <message>
        <source>Ordered list</source>
        <translation>Nummerierte Liste</translation>
    </message>
    <message>
        <source>Unordered list</source>
        <translation>Aufzählungsliste</translation>
    </message>
    <message>
        <source>Definition list</source>
        <translation>Definitionsliste</translation>
    </message>
    <message>
        <source>Input Font Size:</source>
        <translation>Schriftgröße eingeben:</translation>
    </message>
    <message>
        <source>Font Size</source>
        <translation>Größe</translation>
    </message>
    <message>
        <source>Enter An Anchor Name</source>
        <translation>Geben Sie einen Ankernamen ein</translation>
    </message>
    <message>
        <source>Anchor</source>
        <translation>Anker</translation>
    </message>
    <message>
        <source>Recover Unsaved Text</source>
        <translation>Ungesicherten Text wiederherstellen</translation>
    </message>
    <message>
        <source>Tagwright ended before this document was saved:

%1
last changed %2

Yes: restore the unsaved text now.
No: discard it for good.
Cancel: keep it and ask again at the next start.</source>
        <translation>Tagwright wurde beendet, bevor dieses Dokument gespeichert war:

%1
zuletzt geändert %2

Ja: den ungesicherten Text jetzt wiederherstellen.
Nein: ihn endgültig verwerfen.
Abbrechen: ihn behalten und beim nächsten Start erneut fragen.</translation>
    </message>
    <message>
        <source>Untitled</source>
        <translation>Unbenannt</translation>
    </message>
    <message>
        <source>The unsaved text of %1 cannot be read: %2</source>
        <translation>Der ungesicherte Text von %1 kann nicht gelesen werden: %2</translation>
    </message>
    <message>
        <source>The unsaved text of %1 could not be discarded: %2</source>
        <translation>Der ungesicherte Text von %1 konnte nicht verworfen werden: %2</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>Font Size: %1, asking for the size</source>
        <translation>Schriftgröße: %1, fragt nach der Größe</translation>
    </message>
    <message>
        <source>size</source>
        <translation>Größe</translation>
    </message>
    <message>
        <source>Anchor: %1, asking for the name</source>
        <translation>Anker: %1, fragt nach dem Namen</translation>
    </message>
    <message>
        <source>name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Link: %1, asking for the address in a dialog</source>
        <translation>Link: %1, fragt in einem Dialog nach der Adresse</translation>
    </message>
    <message>
        <source>address</source>
        <translation>Adresse</translation>
    </message>
    <message>
        <source>picture</source>
        <translation>Bild</translation>
    </message>
    <message>
        <source>Image: %1 in place of the selection, asking for the picture in a dialog</source>
        <translation>Bild: %1 anstelle der Auswahl, fragt in einem Dialog nach dem Bild</translation>
    </message>
    <message>
        <source>Horizontal rule: %1, asking for its width, size and alignment in a dialog</source>
        <translation>Horizontale Linie: %1, fragt in einem Dialog nach Breite, Stärke und Ausrichtung</translation>
    </message>
    <message>
        <source>%1 (%2)</source>
        <translation>%1 (%2)</translation>
    </message>
    <message>
        <source>Move from the editing area to the next control</source>
        <translation>Vom Bearbeitungsbereich zum nächsten Bedienelement wechseln</translation>
    </message>
    <message>
        <source>Move from the editing area to the previous control</source>
        <translation>Vom Bearbeitungsbereich zum vorigen Bedienelement wechseln</translation>
    </message>
    <message>
        <source>Redo, as Ctrl+Shift+Z does</source>
        <translation>Wiederherstellen, wie Strg+Umschalt+Z</translation>
    </message>
    <message>
        <source>With an underlined letter: open a menu or press a button</source>
        <translation>Mit einem unterstrichenen Buchstaben: ein Menü öffnen oder eine Schaltfläche drücken</translation>
    </message>
    <message>
        <source>Go to the next palette or the main window</source>
        <translation>Zur nächsten Palette oder zum Hauptfenster wechseln</translation>
    </message>
    <message>
        <source>Go to the previous palette or the main window</source>
        <translation>Zur vorigen Palette oder zum Hauptfenster wechseln</translation>
    </message>
    <message>
        <source>Tagwright cannot tell which file &quot;%1&quot; is: its name is not UTF-8, and no single file in its folder matches it. Nothing was opened or saved.</source>
        <translation>Tagwright kann nicht erkennen, welche Datei „%1“ gemeint ist: Ihr Name ist kein UTF-8, und keine einzelne Datei in ihrem Ordner passt dazu. Nichts wurde geöffnet oder gespeichert.</translation>
    </message>
    <message>
        <source>H1</source>
        <translation>H1</translation>
    </message>
    <message>
        <source>H2</source>
        <translation>H2</translation>
    </message>
    <message>
        <source>H3</source>
        <translation>H3</translation>
    </message>
    <message>
        <source>H4</source>
        <translation>H4</translation>
    </message>
    <message>
        <source>H5</source>
        <translation>H5</translation>
    </message>
    <message>
        <source>H6</source>
        <translation>H6</translation>
    </message>
    <message>
        <source>New</source>
        <translation>Neu</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Öffnen</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Speichern</translation>
    </message>
    <message>
        <source>Print</source>
        <translation>Drucken</translation>
    </message>
    <message>
        <source>Cut</source>
        <translation>Ausschneiden</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Kopieren</translation>
    </message>
    <message>
        <source>Paste</source>
        <translation>Einfügen</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Datei</translation>
    </message>
    <message>
        <source>&amp;New</source>
        <translation>&amp;Neu</translation>
    </message>
    <message>
        <source>&amp;Open</source>
        <translation>Ö&amp;ffnen …</translation>
    </message>
    <message>
        <source>Open &amp;Recent</source>
        <translation>&amp;Zuletzt geöffnet</translation>
    </message>
    <message>
        <source>&amp;Clear List</source>
        <translation>&amp;Liste leeren</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>&amp;Speichern</translation>
    </message>
    <message>
        <source>Save &amp;As</source>
        <translation>Speichern &amp;unter …</translation>
    </message>
    <message>
        <source>&amp;Print</source>
        <translation>&amp;Drucken</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>&amp;Beenden</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>&amp;Bearbeiten</translation>
    </message>
    <message>
        <source>&amp;Cut</source>
        <translation>&amp;Ausschneiden</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>&amp;Kopieren</translation>
    </message>
    <message>
        <source>&amp;Paste</source>
        <translation>&amp;Einfügen</translation>
    </message>
    <message>
        <source>&amp;Undo</source>
        <translation>&amp;Rückgängig</translation>
    </message>
    <message>
        <source>&amp;Redo</source>
        <translation>&amp;Wiederherstellen</translation>
    </message>
    <message>
        <source>Select &amp;All</source>
        <translation>Alles au&amp;swählen</translation>
    </message>
    <message>
        <source>Form&amp;atting</source>
        <translation>Forma&amp;tierung</translation>
    </message>
    <message>
        <source>&amp;Default Template</source>
        <translation>&amp;Standardvorlage</translation>
    </message>
    <message>
        <source>&amp;Embedding</source>
        <translation>&amp;Einbetten</translation>
    </message>
    <message>
        <source>&amp;Form</source>
        <translation>&amp;Formular</translation>
    </message>
    <message>
        <source>&amp;Document</source>
        <translation>D&amp;okument</translation>
    </message>
    <message>
        <source>&amp;Body and Text Colors</source>
        <translation>&amp;Body- und Textfarben</translation>
    </message>
    <message>
        <source>&amp;Window</source>
        <translation>&amp;Fenster</translation>
    </message>
    <message>
        <source>Fon&amp;t Options</source>
        <translation>&amp;Schriftoptionen</translation>
    </message>
    <message>
        <source>&amp;Font</source>
        <translation>&amp;Schriftart</translation>
    </message>
    <message>
        <source>T&amp;ext Color</source>
        <translation>&amp;Textfarbe</translation>
    </message>
    <message>
        <source>Text &amp;Background</source>
        <translation>Text&amp;hintergrund</translation>
    </message>
    <message>
        <source>Show &amp;Links</source>
        <translation>&amp;Links anzeigen</translation>
    </message>
    <message>
        <source>S&amp;how Headings</source>
        <translation>Ü&amp;berschriften anzeigen</translation>
    </message>
    <message>
        <source>Sho&amp;w Formatting</source>
        <translation>&amp;Formatierung anzeigen</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Hilfe</translation>
    </message>
    <message>
        <source>&amp;Keyboard Shortcuts</source>
        <translation>&amp;Tastenkürzel</translation>
    </message>
    <message>
        <source>&amp;About Tagwright</source>
        <translation>&amp;Über Tagwright</translation>
    </message>
    <message>
        <source>B</source>
        <translation>B</translation>
    </message>
    <message>
        <source>i</source>
        <translation>i</translation>
    </message>
    <message>
        <source>u</source>
        <translation>u</translation>
    </message>
    <message>
        <source>PRE</source>
        <translation>PRE</translation>
    </message>
    <message>
        <source>Break</source>
        <translation>Umbruch</translation>
    </message>
    <message>
        <source>HR</source>
        <translation>HR</translation>
    </message>
    <message>
        <source>Link</source>
        <translation>Link</translation>
    </message>
    <message>
        <source>Image</source>
        <translation>Bild</translation>
    </message>
    <message>
        <source>Definition List</source>
        <translation>Definitionsliste</translation>
    </message>
    <message>
        <source>Unordered List</source>
        <translation>Aufzählung</translation>
    </message>
    <message>
        <source>Ordered List</source>
        <translation>Nummerierung</translation>
    </message>
    <message>
        <source>&lt;LI&gt;</source>
        <translation>&lt;LI&gt;</translation>
    </message>
    <message>
        <source>&lt;DT&gt;</source>
        <translation>&lt;DT&gt;</translation>
    </message>
    <message>
        <source>Formating</source>
        <translation>Formatierung</translation>
    </message>
    <message>
        <source>Links</source>
        <translation>Links</translation>
    </message>
    <message>
        <source>Lists</source>
        <translation>Listen</translation>
    </message>
    <message>
        <source>Background Color:</source>
        <translation>Hintergrundfarbe:</translation>
    </message>
    <message>
        <source>Text</source>
        <translation>Text</translation>
    </message>
    <message>
        <source>V Link</source>
        <translation>Besucht</translation>
    </message>
    <message>
        <source>A Link</source>
        <translation>Aktiv</translation>
    </message>
    <message>
        <source>C&amp;hoose Color</source>
        <translation>&amp;Farbe wählen</translation>
    </message>
    <message>
        <source>Background Graphic:</source>
        <translation>Hintergrundgrafik:</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Abbruch</translation>
    </message>
    <message>
        <source>Background</source>
        <translation>Hintergrund</translation>
    </message>
    <message>
        <source>Body</source>
        <translation>Body</translation>
    </message>
    <message>
        <source>Form Template</source>
        <translation>Formularvorlage</translation>
    </message>
    <message>
        <source>Text Box</source>
        <translation>Textfeld</translation>
    </message>
    <message>
        <source>Text Area</source>
        <translation>Textbereich</translation>
    </message>
    <message>
        <source>Radio Button</source>
        <translation>Optionsfeld</translation>
    </message>
    <message>
        <source>Check Box</source>
        <translation>Kontrollkästchen</translation>
    </message>
    <message>
        <source>List Box</source>
        <translation>Listenfeld</translation>
    </message>
    <message>
        <source>Password Box</source>
        <translation>Kennwortfeld</translation>
    </message>
    <message>
        <source>Hidden Box</source>
        <translation>Verstecktes Feld</translation>
    </message>
    <message>
        <source>Reset Button</source>
        <translation>Zurücksetzen-Knopf</translation>
    </message>
    <message>
        <source>Submit Button</source>
        <translation>Absenden-Knopf</translation>
    </message>
    <message>
        <source>Name:</source>
        <translation>Name:</translation>
    </message>
    <message>
        <source>Value:</source>
        <translation>Wert:</translation>
    </message>
    <message>
        <source>Rows:</source>
        <translation>Zeilen:</translation>
    </message>
    <message>
        <source>Columns:</source>
        <translation>Spalten:</translation>
    </message>
    <message>
        <source>Forms</source>
        <translation>Formulare</translation>
    </message>
    <message>
        <source>Please Insert Action for POST</source>
        <translation>Bitte die Aktion für POST eingeben</translation>
    </message>
    <message>
        <source>Insert Action</source>
        <translation>Aktion eingeben</translation>
    </message>
    <message>
        <source>Graphic File:</source>
        <translation>Grafikdatei:</translation>
    </message>
    <message>
        <source>Find File</source>
        <translation>Suchen</translation>
    </message>
    <message>
        <source>Low Source:</source>
        <translation>Vorschau:</translation>
    </message>
    <message>
        <source>Alternate Text:</source>
        <translation>Alternativtext:</translation>
    </message>
    <message>
        <source>Width:</source>
        <translation>Breite</translation>
    </message>
    <message>
        <source>Height:</source>
        <translation>Höhe:</translation>
    </message>
    <message>
        <source>HSpace:</source>
        <translation>H-Abst.:</translation>
    </message>
    <message>
        <source>VSpace:</source>
        <translation>V-Abst.:</translation>
    </message>
    <message>
        <source>Border:</source>
        <translation>Rand:</translation>
    </message>
    <message>
        <source>Align:</source>
        <translation>Lage:</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Graphic Link</source>
        <translation>Grafiklink</translation>
    </message>
    <message>
        <source>Percent</source>
        <translation>Prozent</translation>
    </message>
    <message>
        <source>Pixels</source>
        <translation>Pixel</translation>
    </message>
    <message>
        <source>No Shade</source>
        <translation>Schattenlos</translation>
    </message>
    <message>
        <source>Thickness</source>
        <translation>Stärke</translation>
    </message>
    <message>
        <source>HR Input</source>
        <translation>Horizontale Linie</translation>
    </message>
    <message>
        <source>URL OR FILE:</source>
        <translation>URL/DATEI:</translation>
    </message>
    <message>
        <source>Anchor:</source>
        <translation>Anker:</translation>
    </message>
    <message>
        <source>Licence: GNU General Public License, version 3 or later (GPL-3.0-or-later)</source>
        <translation>Lizenz: GNU General Public License, Version 3 oder neuer (GPL-3.0-or-later)</translation>
    </message>
    <message>
        <source><byte value="xd"/>
<byte value="xd"/>
Tagwright Beta v1.3<byte value="xd"/>
<byte value="xd"/>
Updates available at:<byte value="xd"/>
<byte value="xd"/>
https://tagwright.example.org<byte value="xd"/>
<byte value="xd"/>
<byte value="xd"/>
Free software, see the licence that came with it.</source>
        <translation><byte value="xd"/>
<byte value="xd"/>
Tagwright Beta v1.3<byte value="xd"/>
<byte value="xd"/>
Aktualisierungen unter:<byte value="xd"/>
<byte value="xd"/>
https://tagwright.example.org<byte value="xd"/>
<byte value="xd"/>
<byte value="xd"/>
Freie Software, siehe die beiliegende Lizenz.</translation>
    </message>
    <message>
        <source>Max Length:</source>
        <translation>Max. Länge:</translation>
    </message>
    <message>
        <source>Cannot open &quot;%1&quot;: %2</source>
        <translation>„%1“ kann nicht geöffnet werden: %2</translation>
    </message>
    <message>
        <source>Cannot save &quot;%1&quot;: %2</source>
        <translation>„%1“ kann nicht gespeichert werden: %2</translation>
    </message>
    <message>
        <source>Cannot open &quot;%1&quot;: the file is no longer there. It leaves the recent files.</source>
        <translation>„%1“ kann nicht geöffnet werden: Die Datei ist nicht mehr da. Sie wird aus der Liste der zuletzt geöffneten Dateien entfernt.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; has been changed by another program since Tagwright last read or saved it. Save anyway, replacing the other program&apos;s changes?</source>
        <translation>„%1“ wurde von einem anderen Programm geändert, seit Tagwright die Datei zuletzt gelesen oder gespeichert hat. Trotzdem speichern und die Änderungen des anderen Programms ersetzen?</translation>
    </message>
    <message>
        <source>&quot;%1&quot; has been deleted or moved by another program since Tagwright last read or saved it. Save it there again?</source>
        <translation>„%1“ wurde von einem anderen Programm gelöscht oder verschoben, seit Tagwright die Datei zuletzt gelesen oder gespeichert hat. Wieder dort speichern?</translation>
    </message>
    <message>
        <source>&quot;%1&quot; has been changed by another program. Read it again? The changes made here since it was read or saved are lost.</source>
        <translation>„%1“ wurde von einem anderen Programm geändert. Neu einlesen? Die hier seit dem Lesen oder Speichern gemachten Änderungen gehen verloren.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; has been changed by another program. Read it again? The text here is replaced by the file&apos;s.</source>
        <translation>„%1“ wurde von einem anderen Programm geändert. Neu einlesen? Der Text hier wird durch den der Datei ersetzt.</translation>
    </message>
    <message>
        <source>Cannot print: %1</source>
        <translation>Drucken nicht möglich: %1</translation>
    </message>
    <message>
        <source>the text does not fit this document&apos;s encoding. Nothing was written.</source>
        <translation>Der Text passt nicht in die Zeichenkodierung dieses Dokuments. Nichts wurde geschrieben.</translation>
    </message>
    <message>
        <source>the character &quot;%1&quot; (%2) on line %3 does not fit this document&apos;s one-byte-per-character encoding, kept from a file that was not UTF-8. Nothing was written; replace the character, then save again.</source>
        <translation>Das Zeichen „%1“ (%2) in Zeile %3 passt nicht in die Ein-Byte-Zeichenkodierung dieses Dokuments, die von einer Datei übernommen wurde, die nicht UTF-8 war. Nichts wurde geschrieben; ersetzen Sie das Zeichen und speichern Sie dann erneut.</translation>
    </message>
    <message>
        <source>it is a named pipe, not a regular file; Tagwright reads and writes only regular files, and leaves it as it is.</source>
        <translation>Es ist eine benannte Pipe, keine reguläre Datei; Tagwright liest und schreibt nur reguläre Dateien und verändert hier nichts.</translation>
    </message>
    <message>
        <source>it is a character device, not a regular file; Tagwright reads and writes only regular files, and leaves it as it is.</source>
        <translation>Es ist ein zeichenorientiertes Gerät, keine reguläre Datei; Tagwright liest und schreibt nur reguläre Dateien und verändert hier nichts.</translation>
    </message>
    <message>
        <source>it is a block device, not a regular file; Tagwright reads and writes only regular files, and leaves it as it is.</source>
        <translation>Es ist ein blockorientiertes Gerät, keine reguläre Datei; Tagwright liest und schreibt nur reguläre Dateien und verändert hier nichts.</translation>
    </message>
    <message>
        <source>it is a socket, not a regular file; Tagwright reads and writes only regular files, and leaves it as it is.</source>
        <translation>Es ist ein Socket, keine reguläre Datei; Tagwright liest und schreibt nur reguläre Dateien und verändert hier nichts.</translation>
    </message>
    <message>
        <source>it is a special file, not a regular file; Tagwright reads and writes only regular files, and leaves it as it is.</source>
        <translation>Es ist eine Spezialdatei, keine reguläre Datei; Tagwright liest und schreibt nur reguläre Dateien und verändert hier nichts.</translation>
    </message>
    <message>
        <source>the file was replaced while it was being saved; nothing was written.</source>
        <translation>Die Datei wurde ersetzt, während sie gespeichert wurde; nichts wurde geschrieben.</translation>
    </message>
    <message>
        <source>the file is read-only. Tagwright leaves it so and wrote nothing; save under another name, or make the file writable first.</source>
        <translation>Die Datei ist schreibgeschützt. Tagwright lässt sie so und hat nichts geschrieben; speichern Sie unter einem anderen Namen oder machen Sie die Datei zuerst beschreibbar.</translation>
    </message>
    <message>
        <source>The printer did not accept the job.</source>
        <translation>Der Drucker hat den Auftrag nicht angenommen.</translation>
    </message>
    <message>
        <source>The printer could not start a new page.</source>
        <translation>Der Drucker konnte keine neue Seite beginnen.</translation>
    </message>
    <message>
        <source>The printer reported an error.</source>
        <translation>Der Drucker hat einen Fehler gemeldet.</translation>
    </message>
    <message>
        <source>No printer is available.</source>
        <translation>Kein Drucker verfügbar.</translation>
    </message>
    <message>
        <source>the file is too large (%1 bytes); Tagwright opens files of up to %2 bytes.</source>
        <translation>Die Datei ist zu groß (%1 Bytes); Tagwright öffnet Dateien bis zu %2 Bytes.</translation>
    </message>
    <message>
        <source>Reading the file. Escape stops it, keeping the text as it was.</source>
        <translation>Die Datei wird gelesen. Escape bricht ab und lässt den Text, wie er war.</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Anhalten</translation>
    </message>
    <message>
        <source>Preview in Browser</source>
        <translation>Vorschau im Browser</translation>
    </message>
    <message>
        <source>The text was changed since it was saved. Save it before the browser shows &quot;%1&quot;?</source>
        <translation>Der Text wurde seit dem Speichern geändert. Vor der Anzeige von „%1“ im Browser speichern?</translation>
    </message>
    <message>
        <source>The page has not been saved yet. Save it so that the browser can show it?</source>
        <translation>Die Seite wurde noch nicht gespeichert. Jetzt speichern, damit der Browser sie zeigen kann?</translation>
    </message>
    <message>
        <source>No browser could be started to show &quot;%1&quot;.</source>
        <translation>Es konnte kein Browser gestartet werden, um „%1“ zu zeigen.</translation>
    </message>
    <message>
        <source>UTF-8</source>
        <translation>UTF-8</translation>
    </message>
    <message>
        <source>Latin-1</source>
        <translation>Latin-1</translation>
    </message>
    <message>
        <source>UTF-16 LE</source>
        <translation>UTF-16 LE</translation>
    </message>
    <message>
        <source>UTF-16 BE</source>
        <translation>UTF-16 BE</translation>
    </message>
    <message>
        <source>CR LF</source>
        <translation>CR LF</translation>
    </message>
    <message>
        <source>LF</source>
        <translation>LF</translation>
    </message>
    <message>
        <source>CR</source>
        <translation>CR</translation>
    </message>
    <message>
        <source>No line break</source>
        <translation>Kein Zeilenumbruch</translation>
    </message>
    <message>
        <source>Line %1, Column %2</source>
        <translation>Zeile %1, Spalte %2</translation>
    </message>
    <message>
        <source>Modified</source>
        <translation>Geändert</translation>
    </message>
    <message>
        <source>Unchanged</source>
        <translation>Unverändert</translation>
    </message>
    <message>
        <source>Writing the file.</source>
        <translation>Die Datei wird geschrieben.</translation>
    </message>
    <message>
        <source>&amp;Search</source>
        <translation>&amp;Suchen</translation>
    </message>
    <message>
        <source>&amp;Find...</source>
        <translation>&amp;Suchen …</translation>
    </message>
    <message>
        <source>Find &amp;Next</source>
        <translation>&amp;Weitersuchen</translation>
    </message>
    <message>
        <source>Find &amp;Previous</source>
        <translation>&amp;Rückwärts suchen</translation>
    </message>
    <message>
        <source>&amp;Replace...</source>
        <translation>&amp;Ersetzen …</translation>
    </message>
    <message>
        <source>&amp;Go to Line...</source>
        <translation>&amp;Gehe zu Zeile …</translation>
    </message>
    <message>
        <source>&amp;Check HTML</source>
        <translation>HTML &amp;prüfen</translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>&amp;Ansicht</translation>
    </message>
    <message>
        <source>Line &amp;Numbers</source>
        <translation>&amp;Zeilennummern</translation>
    </message>
    <message>
        <source>&amp;Status Bar</source>
        <translation>&amp;Statusleiste</translation>
    </message>
    <message>
        <source>&amp;Highlight HTML</source>
        <translation>HTML &amp;hervorheben</translation>
    </message>
    <message>
        <source>&amp;Preview in Browser</source>
        <translation>&amp;Vorschau im Browser</translation>
    </message>
    <message>
        <source>&amp;Replace</source>
        <translation>&amp;Ersetzen</translation>
    </message>
    <message>
        <source>Replace &amp;All</source>
        <translation>&amp;Alle ersetzen</translation>
    </message>
    <message>
        <source>Replace</source>
        <translation>Ersetzen</translation>
    </message>
    <message>
        <source>Find</source>
        <translation>Suchen</translation>
    </message>
    <message>
        <source>&amp;Find what:</source>
        <translation>&amp;Suchen nach:</translation>
    </message>
    <message>
        <source>Find what</source>
        <translation>Suchen nach</translation>
    </message>
    <message>
        <source>Re&amp;place with:</source>
        <translation>Ersetzen &amp;durch:</translation>
    </message>
    <message>
        <source>Replace with</source>
        <translation>Ersetzen durch</translation>
    </message>
    <message>
        <source>Match &amp;case</source>
        <translation>Groß-/&amp;Kleinschreibung beachten</translation>
    </message>
    <message>
        <source>&amp;Whole words</source>
        <translation>&amp;Nur ganze Wörter</translation>
    </message>
    <message>
        <source>Regular e&amp;xpression</source>
        <translation>Re&amp;gulärer Ausdruck</translation>
    </message>
    <message>
        <source>Search result</source>
        <translation>Suchergebnis</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>Go to Line</source>
        <translation>Gehe zu Zeile</translation>
    </message>
    <message>
        <source>Line number</source>
        <translation>Zeilennummer</translation>
    </message>
    <message>
        <source>&amp;Line number (1 to %1):</source>
        <translation>&amp;Zeilennummer (1 bis %1):</translation>
    </message>
    <message>
        <source>Line</source>
        <translation>Zeile</translation>
    </message>
    <message>
        <source>Column</source>
        <translation>Spalte</translation>
    </message>
    <message>
        <source>Level</source>
        <translation>Stufe</translation>
    </message>
    <message>
        <source>Message</source>
        <translation>Meldung</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Fehler</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Warnung</translation>
    </message>
    <message>
        <source>Access</source>
        <translation>Zugänglichkeit</translation>
    </message>
    <message>
        <source>Check HTML</source>
        <translation>HTML prüfen</translation>
    </message>
    <message>
        <source>The text has changed since the check: the places may be off.</source>
        <translation>Der Text wurde seit der Prüfung geändert: Die Stellen können verschoben sein.</translation>
    </message>
    <message>
        <source>&amp;Stop</source>
        <translation>&amp;Anhalten</translation>
    </message>
    <message>
        <source>Findings</source>
        <translation>Befunde</translation>
    </message>
    <message>
        <source>Checking the page...</source>
        <translation>Die Seite wird geprüft …</translation>
    </message>
    <message>
        <source>Nothing to report: the check found no errors or warnings.</source>
        <translation>Nichts zu melden: Die Prüfung fand keine Fehler oder Warnungen.</translation>
    </message>
    <message>
        <source>One finding.</source>
        <translation>Ein Befund.</translation>
    </message>
    <message>
        <source>%1 findings.</source>
        <translation>%1 Befunde.</translation>
    </message>
    <message>
        <source>The check was stopped.</source>
        <translation>Die Prüfung wurde angehalten.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; was not found.</source>
        <translation>„%1“ wurde nicht gefunden.</translation>
    </message>
    <message>
        <source>Not a valid regular expression: %1</source>
        <translation>Kein gültiger regulärer Ausdruck: %1</translation>
    </message>
    <message>
        <source>Passed the end; went on from the start.</source>
        <translation>Ende erreicht; am Anfang weitergesucht.</translation>
    </message>
    <message>
        <source>Passed the start; went on from the end.</source>
        <translation>Anfang erreicht; am Ende weitergesucht.</translation>
    </message>
    <message>
        <source>Replaced 1 match.</source>
        <translation>1 Treffer ersetzt.</translation>
    </message>
    <message>
        <source>Replaced %1 matches.</source>
        <translation>%1 Treffer ersetzt.</translation>
    </message>
    <message>
        <source>No web browser was found to show &quot;%1&quot;. Install one, or make one the desktop&apos;s default web browser.</source>
        <translation>Es wurde kein Webbrowser gefunden, der „%1“ zeigen könnte. Installieren Sie einen, oder machen Sie einen zum Standard-Webbrowser des Desktops.</translation>
    </message>
    <message>
        <source>Recovery</source>
        <translation>Wiederherstellung</translation>
    </message>
    <message>
        <source>Tagwright can write its recovery files in &quot;%1&quot; again: unsaved text is kept safe again.</source>
        <translation>Tagwright kann seine Wiederherstellungsdateien in „%1“ wieder schreiben: ungesicherter Text ist wieder geschützt.</translation>
    </message>
    <message>
        <source>Unsaved text is not being kept safe: Tagwright cannot write its recovery files in &quot;%1&quot; (%2). It goes on trying; save your work to keep it.</source>
        <translation>Ungesicherter Text ist nicht geschützt: Tagwright kann seine Wiederherstellungsdateien in „%1“ nicht schreiben (%2). Es versucht es weiter; speichern Sie Ihre Arbeit, um sie zu behalten.</translation>
    </message>
    <message>
        <source>Tagwright ended before this document was saved:

%1
last changed %2

Another program has changed the file since.

Yes: keep both: restore the unsaved text as a new untitled document and leave the file as it is.
No: discard it for good.
Cancel: keep it and ask again at the next start.</source>
        <translation>Tagwright wurde beendet, bevor dieses Dokument gespeichert war:

%1
zuletzt geändert %2

Ein anderes Programm hat die Datei seitdem geändert.

Ja: beides behalten: den ungesicherten Text als neues unbenanntes Dokument wiederherstellen und die Datei lassen, wie sie ist.
Nein: ihn endgültig verwerfen.
Abbrechen: ihn behalten und beim nächsten Start erneut fragen.</translation>
    </message>
    <message>
        <source>Skipped the recovery file &quot;%1&quot;: it is not a regular file.</source>
        <translation>Die Wiederherstellungsdatei „%1“ wurde übergangen: Sie ist keine reguläre Datei.</translation>
    </message>
    <message>
        <source>Skipped the recovery file &quot;%1&quot;: it cannot be read (%2).</source>
        <translation>Die Wiederherstellungsdatei „%1“ wurde übergangen: Sie kann nicht gelesen werden (%2).</translation>
    </message>
    <message>
        <source>Skipped the recovery file &quot;%1&quot;: it is not a whole recovery file.</source>
        <translation>Die Wiederherstellungsdatei „%1“ wurde übergangen: Sie ist keine vollständige Wiederherstellungsdatei.</translation>
    </message>
    <message>
        <source>Skipped the recovery file &quot;%1&quot;: it claims %2 bytes of text but holds fewer.</source>
        <translation>Die Wiederherstellungsdatei „%1“ wurde übergangen: Sie gibt %2 Bytes Text an, enthält aber weniger.</translation>
    </message>
    <message>
        <source>Skipped the recovery file &quot;%1&quot;: at %2 bytes it is larger than any text Tagwright can hold.</source>
        <translation>Die Wiederherstellungsdatei „%1“ wurde übergangen: Mit %2 Bytes ist sie größer als jeder Text, den Tagwright aufnehmen kann.</translation>
    </message>
    <message>
        <source>Skipped the recovery file &quot;%1&quot;: there is not enough memory to read its %2 bytes back.</source>
        <translation>Die Wiederherstellungsdatei „%1“ wurde übergangen: Der Speicher reicht nicht, um ihre %2 Bytes wieder einzulesen.</translation>
    </message>
    <message>
        <source>Unfinished Save</source>
        <translation>Unvollendetes Speichern</translation>
    </message>
    <message>
        <source>Tagwright ended while it was saving this file, before the save was finished:

%1

The file may now hold the new text in part and its old bytes after it. The old bytes are kept whole in:

%2

Yes: put the old bytes back, as the file was before that save.
No: keep the file as it is now, and delete the old bytes.
Cancel: keep both and ask again at the next start.</source>
        <translation>Tagwright wurde beendet, während es diese Datei speicherte, bevor das Speichern fertig war:

%1

Die Datei kann jetzt teils den neuen Text und danach ihre alten Bytes enthalten. Die alten Bytes sind vollständig aufbewahrt in:

%2

Ja: die alten Bytes zurückschreiben, wie die Datei vor diesem Speichern war.
Nein: die Datei lassen, wie sie jetzt ist, und die alten Bytes löschen.
Abbrechen: beides behalten und beim nächsten Start erneut fragen.</translation>
    </message>
    <message>
        <source>Tagwright ended while it was saving %1, before the save was finished. Another file has taken its place since, so nothing was put back; the old bytes of the file that was being saved are kept in %2.</source>
        <translation>Tagwright wurde beendet, während es %1 speicherte, bevor das Speichern fertig war. Seitdem steht eine andere Datei an ihrer Stelle, daher wurde nichts zurückgeschrieben; die alten Bytes der Datei, die gespeichert wurde, sind in %2 aufbewahrt.</translation>
    </message>
    <message>
        <source>The old bytes of %1 could not be put back: %2. They are still kept in %3.</source>
        <translation>Die alten Bytes von %1 konnten nicht zurückgeschrieben werden: %2. Sie sind weiter in %3 aufbewahrt.</translation>
    </message>
    <message>
        <source>The old bytes of %1, kept in %2, could not be deleted: %3</source>
        <translation>Die alten Bytes von %1, aufbewahrt in %2, konnten nicht gelöscht werden: %3</translation>
    </message>
    <message>
        <source>The regular expression is too complex to search.</source>
        <translation>Der reguläre Ausdruck ist zu aufwendig, um damit zu suchen.</translation>
    </message>
    <message>
        <source>The search was stopped.</source>
        <translation>Die Suche wurde angehalten.</translation>
    </message>
    <message>
        <source>There is not enough memory to search.</source>
        <translation>Für die Suche ist nicht genug Speicher frei.</translation>
    </message>
    <message>
        <source>Searching the text.</source>
        <translation>Der Text wird durchsucht.</translation>
    </message>
    <message>
        <source>Not Enough Memory</source>
        <translation>Speicher reicht nicht aus</translation>
    </message>
    <message>
        <source>There is not enough memory to check this page. The text is as it was.</source>
        <translation>Der Speicher reicht nicht aus, um diese Seite zu prüfen. Der Text ist, wie er war.</translation>
    </message>
    <message>
        <source>C&amp;lose Tags</source>
        <translation>&amp;Tags schließen</translation>
    </message>
    <message>
        <source>Insert &amp;End Tags</source>
        <translation>En&amp;d-Tags einfügen</translation>
    </message>
    <message>
        <source>Complete &amp;Names</source>
        <translation>Namen &amp;vervollständigen</translation>
    </message>
    <message>
        <source>Go to &amp;Matching Tag</source>
        <translation>Gehe zum &amp;passenden Tag</translation>
    </message>
    <message>
        <source>&amp;Word Wrap</source>
        <translation>Zeilen&amp;umbruch</translation>
    </message>
    <message>
        <source>Zoom &amp;In</source>
        <translation>Ver&amp;größern</translation>
    </message>
    <message>
        <source>Zoom &amp;Out</source>
        <translation>Ver&amp;kleinern</translation>
    </message>
    <message>
        <source>&amp;Reset Zoom</source>
        <translation>&amp;Originalgröße</translation>
    </message>
    <message>
        <source>Export as PDF</source>
        <translation>Als PDF exportieren</translation>
    </message>
    <message>
        <source>No printer is available. Export the text as a PDF file instead?</source>
        <translation>Es ist kein Drucker verfügbar. Den Text stattdessen als PDF-Datei exportieren?</translation>
    </message>
    <message>
        <source>Cannot write the PDF &quot;%1&quot;: %2</source>
        <translation>Die PDF-Datei „%1“ kann nicht geschrieben werden: %2</translation>
    </message>
    <message>
        <source>All Files (*.*)|*.*|PDF Files (*.pdf)|*.pdf|</source>
        <translation>Alle Dateien (*.*)|*.*|PDF-Dateien (*.pdf)|*.pdf|</translation>
    </message>
    <message>
        <source>Page %1 of %2</source>
        <translation>Seite %1 von %2</translation>
    </message>
    <message>
        <source>The PDF could not be written whole (is the disk full?).</source>
        <translation>Die PDF-Datei konnte nicht vollständig geschrieben werden (ist der Datenträger voll?).</translation>
    </message>
    <message>
        <source>Print Pre&amp;view...</source>
        <translation>Druck&amp;vorschau …</translation>
    </message>
    <message>
        <source>Export as P&amp;DF...</source>
        <translation>Als &amp;PDF exportieren …</translation>
    </message>
    <message>
        <source>UTF-8 with BOM</source>
        <translation>UTF-8 mit BOM</translation>
    </message>
    <message>
        <source>Windows-1252</source>
        <translation>Windows-1252</translation>
    </message>
    <message>
        <source>Encoding</source>
        <translation>Kodierung</translation>
    </message>
    <message>
        <source>The file cannot be read in %1: line %2 holds bytes that are not %1. Nothing was changed.</source>
        <translation>Die Datei kann nicht als %1 gelesen werden: Zeile %2 enthält Bytes, die kein %1 sind. Es wurde nichts geändert.</translation>
    </message>
    <message>
        <source>The text cannot be stored in %1: the character &quot;%2&quot; (%3) on line %4 has no place in it. Nothing was changed.</source>
        <translation>Der Text kann nicht als %1 gespeichert werden: Das Zeichen &quot;%2&quot; (%3) in Zeile %4 kommt darin nicht vor. Es wurde nichts geändert.</translation>
    </message>
    <message>
        <source>the character &quot;%1&quot; (%2) on line %3 cannot be stored in %4, this document&apos;s encoding. Nothing was written; replace the character or choose another encoding, then save again.</source>
        <translation>das Zeichen &quot;%1&quot; (%2) in Zeile %3 kann in %4, der Kodierung dieses Dokuments, nicht gespeichert werden. Es wurde nichts geschrieben; ersetzen Sie das Zeichen oder wählen Sie eine andere Kodierung und speichern Sie dann erneut.</translation>
    </message>
    <message>
        <source>Click to choose the document&apos;s encoding</source>
        <translation>Klicken, um die Kodierung des Dokuments zu wählen</translation>
    </message>
    <message>
        <source>&amp;Encoding</source>
        <translation>&amp;Kodierung</translation>
    </message>
    <message>
        <source>&amp;UTF-8</source>
        <translation>&amp;UTF-8</translation>
    </message>
    <message>
        <source>UTF-8 with B&amp;OM</source>
        <translation>UTF-8 mit B&amp;OM</translation>
    </message>
    <message>
        <source>&amp;Latin-1 (ISO-8859-1)</source>
        <translation>&amp;Latin-1 (ISO-8859-1)</translation>
    </message>
    <message>
        <source>&amp;Windows-1252</source>
        <translation>&amp;Windows-1252</translation>
    </message>
    <message>
        <source>UTF-16 L&amp;E</source>
        <translation>UTF-16 L&amp;E</translation>
    </message>
    <message>
        <source>UTF-16 &amp;BE</source>
        <translation>UTF-16 &amp;BE</translation>
    </message>
    <message>
        <source>Line breaks: %1</source>
        <translation>Zeilenumbrüche: %1</translation>
    </message>
    <message>
        <source>Start a new line with the document&apos;s line break</source>
        <translation>Eine neue Zeile mit dem Zeilenumbruch des Dokuments beginnen</translation>
    </message>
    <message>
        <source>Type a tab in the editing area, or indent the selected lines</source>
        <translation>Einen Tabulator in den Bearbeitungsbereich schreiben oder die gewählten Zeilen einrücken</translation>
    </message>
    <message>
        <source>Unindent the selected lines</source>
        <translation>Die gewählten Zeilen ausrücken</translation>
    </message>
    <message>
        <source>Auto &amp;Indent</source>
        <translation>Automatisch ei&amp;nrücken</translation>
    </message>
    <message>
        <source>&amp;Line Breaks</source>
        <translation>&amp;Zeilenumbrüche</translation>
    </message>
    <message>
        <source>&amp;Windows (CR LF)</source>
        <translation>&amp;Windows (CR LF)</translation>
    </message>
    <message>
        <source>&amp;Unix (LF)</source>
        <translation>&amp;Unix (LF)</translation>
    </message>
    <message>
        <source>Classic &amp;Mac (CR)</source>
        <translation>Klassischer &amp;Mac (CR)</translation>
    </message>
    <message>
        <source>Documents</source>
        <translation>Dokumente</translation>
    </message>
    <message>
        <source>New &amp;Tab</source>
        <translation>Neuer &amp;Tab</translation>
    </message>
    <message>
        <source>Open in New Ta&amp;b...</source>
        <translation>In neuem T&amp;ab öffnen …</translation>
    </message>
    <message>
        <source>&amp;Close Tab</source>
        <translation>Tab s&amp;chließen</translation>
    </message>
    <message>
        <source>Reopen Last &amp;Session</source>
        <translation>Letzte &amp;Sitzung wieder öffnen</translation>
    </message>
    <message>
        <source>Reopen Last Session</source>
        <translation>Letzte Sitzung wieder öffnen</translation>
    </message>
    <message>
        <source>These files of the last session are no longer there and were not opened:

%1</source>
        <translation>Diese Dateien der letzten Sitzung sind nicht mehr da und wurden nicht geöffnet:

%1</translation>
    </message>
    <message>
        <source>&amp;Next Tab</source>
        <translation>&amp;Nächster Tab</translation>
    </message>
    <message>
        <source>&amp;Previous Tab</source>
        <translation>&amp;Vorheriger Tab</translation>
    </message>
    <message>
        <source>Print Preview</source>
        <translation>Druckvorschau</translation>
    </message>
    <message>
        <source>Printing the text.</source>
        <translation>Der Text wird gedruckt.</translation>
    </message>
    <message>
        <source>Drawing the pages.</source>
        <translation>Die Seiten werden gezeichnet.</translation>
    </message>
    <message>
        <source>Writing the PDF. Stop leaves no file behind.</source>
        <translation>Das PDF wird geschrieben. „Anhalten“ hinterlässt keine Datei.</translation>
    </message>
</context>
<context>
    <name>tagwright::AboutBox</name>
    <message>
        <source>About Tagwright</source>
        <translation>Über Tagwright</translation>
    </message>
</context>
<context>
    <name>tagwright::FrmAd</name>
    <message>
        <source>Tagwright</source>
        <translation>Tagwright</translation>
    </message>
    <message>
        <source>Notice</source>
        <translation>Hinweis</translation>
    </message>
</context>
<context>
    <name>tagwright::FrmForm</name>
    <message>
        <source>Columns gives the number of options in the list box: please type a whole number from %1 to %2.</source>
        <translation>Spalten gibt die Zahl der Optionen im Listenfeld an: Bitte geben Sie eine ganze Zahl von %1 bis %2 ein.</translation>
    </message>
</context>
<context>
    <name>tagwright::FrmTest</name>
    <message>
        <source>Document text</source>
        <translation>Dokumenttext</translation>
    </message>
    <message>
        <source>Toolbar</source>
        <translation>Werkzeugleiste</translation>
    </message>
    <message>
        <source>Headings</source>
        <translation>Überschriften</translation>
    </message>
</context>
<context>
    <name>tagwright::KeyboardShortcutsWindow</name>
    <message>
        <source>Keyboard Shortcuts</source>
        <translation>Tastenkürzel</translation>
    </message>
    <message>
        <source>Key</source>
        <translation>Taste</translation>
    </message>
    <message>
        <source>What it does</source>
        <translation>Was sie bewirkt</translation>
    </message>
    <message>
        <source>Keyboard shortcuts</source>
        <translation>Tastenkürzel</translation>
    </message>
</context>
<context>
    <name>tagwright::TextView</name>
    <message>
        <source>&amp;Undo</source>
        <translation>&amp;Rückgängig</translation>
    </message>
    <message>
        <source>&amp;Redo</source>
        <translation>&amp;Wiederherstellen</translation>
    </message>
    <message>
        <source>Cu&amp;t</source>
        <translation>&amp;Ausschneiden</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>&amp;Kopieren</translation>
    </message>
    <message>
        <source>&amp;Paste</source>
        <translation>&amp;Einfügen</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>Alles auswählen</translation>
    </message>
</context>
<context>
    <name>tagwright::ToolDialog</name>
    <message>
        <source>Find File</source>
        <translation>Datei suchen</translation>
    </message>
</context>
</TS>
