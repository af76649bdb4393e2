<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE" sourcelanguage="en_US">
<context>
    <name>App::Property</name>
    <message>
        <source>The design text of the shaft, as ZELM Shaft stores it; a recompute builds the shape from it</source>
        <translation>Der Entwurfstext der Welle, wie ZELM Shaft ihn speichert; eine Neuberechnung erzeugt daraus die Form</translation>
    </message>
    <message>
        <source>Yield strength for the checks, N/mm² (0: the material&apos;s)</source>
        <translation>Streckgrenze für die Nachweise, N/mm² (0: die des Werkstoffs)</translation>
    </message>
    <message>
        <source>Tensile strength for the checks, N/mm² (0: the material&apos;s)</source>
        <translation>Zugfestigkeit für die Nachweise, N/mm² (0: die des Werkstoffs)</translation>
    </message>
    <message>
        <source>Bearing type at support 1 (a type of zelm-shaft check)</source>
        <translation>Lagerbauart an Lagerstelle 1 (eine Bauart von zelm-shaft check)</translation>
    </message>
    <message>
        <source>Bearing type at support 2 (a type of zelm-shaft check)</source>
        <translation>Lagerbauart an Lagerstelle 2 (eine Bauart von zelm-shaft check)</translation>
    </message>
    <message>
        <source>Operating speed for the critical-speed check, rpm (0: none)</source>
        <translation>Betriebsdrehzahl für den Nachweis der biegekritischen Drehzahl, 1/min (0: keine)</translation>
    </message>
</context>
<context>
    <name>Workbench</name>
    <message>
        <source>ZELM Shaft</source>
        <translation>ZELM Shaft</translation>
    </message>
    <message>
        <source>Design, calculate and build stepped shafts on two bearings</source>
        <translation>Abgesetzte Wellen auf zwei Lagern entwerfen, berechnen und als Bauteil erzeugen</translation>
    </message>
</context>
<context>
    <name>ZelmShaft</name>
    <message>
        <source>ZELM Shaft</source>
        <translation>ZELM Shaft</translation>
    </message>
    <message>
        <source>The designer ended with status {}.</source>
        <translation>Der Designer wurde mit dem Status {} beendet.</translation>
    </message>
    <message>
        <source>Update shaft</source>
        <translation>Welle aktualisieren</translation>
    </message>
    <message>
        <source>New shaft</source>
        <translation>Neue Welle</translation>
    </message>
    <message>
        <source>The designer speaks protocol {}, the add-on {}.</source>
        <translation>Der Designer spricht das Protokoll {}, das Add-on das Protokoll {}.</translation>
    </message>
    <message>
        <source>{} is not a selected ZELM shaft.</source>
        <translation>{} ist keine gewählte ZELM-Welle.</translation>
    </message>
    <message>
        <source>No part {} was handed over.</source>
        <translation>Das Bauteil {} wurde nicht übergeben.</translation>
    </message>
    <message>
        <source>Unknown call {}.</source>
        <translation>Unbekannter Aufruf {}.</translation>
    </message>
    <message>
        <source>The program {} was not found: install ZELM Shaft or name it in the preferences of the ZELM Shaft workbench.</source>
        <translation>Das Programm {} wurde nicht gefunden: ZELM Shaft installieren oder das Programm in den Einstellungen des Arbeitsbereichs ZELM Shaft angeben.</translation>
    </message>
    <message>
        <source>The part file {} holds no solid.</source>
        <translation>Die Bauteildatei {} enthält keinen Volumenkörper.</translation>
    </message>
    <message>
        <source>zelm-shaft build did not finish.</source>
        <translation>zelm-shaft build ist nicht fertig geworden.</translation>
    </message>
    <message>
        <source>The shaft cannot be built: {}</source>
        <translation>Die Welle kann nicht erzeugt werden: {}</translation>
    </message>
</context>
<context>
    <name>ZelmShaftPreferences</name>
    <message>
        <source>ZELM Shaft</source>
        <translation>ZELM Shaft</translation>
    </message>
    <message>
        <source>Material standard (1 ISO/EN, 2 ANSI/SAE/ASTM, 3 DIN, 4 JIS)</source>
        <translation>Werkstoffnorm (1 ISO/EN, 2 ANSI/SAE/ASTM, 3 DIN, 4 JIS)</translation>
    </message>
    <message>
        <source>Designer program (empty: zelm-shaft-designer on the PATH)</source>
        <translation>Designer-Programm (leer: zelm-shaft-designer im PATH)</translation>
    </message>
    <message>
        <source>Command-line program (empty: zelm-shaft on the PATH)</source>
        <translation>Kommandozeilenprogramm (leer: zelm-shaft im PATH)</translation>
    </message>
</context>
<context>
    <name>ZelmShaft_Edit</name>
    <message>
        <source>Edit shaft</source>
        <translation>Welle bearbeiten</translation>
    </message>
    <message>
        <source>Open the selected ZELM shaft in the designer; Update replaces its design and shape</source>
        <translation>Die gewählte ZELM-Welle im Designer öffnen; Aktualisieren ersetzt ihren Entwurf und ihre Form</translation>
    </message>
</context>
<context>
    <name>ZelmShaft_New</name>
    <message>
        <source>New shaft</source>
        <translation>Neue Welle</translation>
    </message>
    <message>
        <source>Design a new shaft in the ZELM Shaft designer and put it into the document, on the selected coordinate system</source>
        <translation>Eine neue Welle im Designer von ZELM Shaft entwerfen und in das Dokument einfügen, auf das gewählte Koordinatensystem</translation>
    </message>
</context>
</TS>
