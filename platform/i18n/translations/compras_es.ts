<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es_ES" sourcelanguage="pt_BR">
<context>
    <name>MessageBoxes</name>
    <message>
        <source>Aviso</source>
        <translation>Advertencia</translation>
    </message>
    <message>
        <source>Informação</source>
        <translation>Información</translation>
    </message>
    <message>
        <source>Confirmação</source>
        <translation>Confirmar</translation>
    </message>
    <message>
        <source>Erro</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>&amp;Yes</source>
        <translation>&amp;Sí</translation>
    </message>
    <message>
        <source>&amp;No</source>
        <translation>&amp;No</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>&amp;Abort</source>
        <translation>&amp;Abortar</translation>
    </message>
    <message>
        <source>&amp;Retry</source>
        <translation>&amp;Reintente</translation>
    </message>
    <message>
        <source>&amp;Ignore</source>
        <translation>&amp;Pasar por alto</translation>
    </message>
    <message>
        <source>N&amp;o to All</source>
        <translation>N&amp;o a todo</translation>
    </message>
    <message>
        <source>Yes to &amp;All</source>
        <translation>Sí &amp;a todo</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Ayudar</translation>
    </message>
</context>
<context>
    <name>PeriodPresets</name>
    <message>
        <source>Este mês</source>
        <translation>Este mes</translation>
    </message>
    <message>
        <source>Mês passado</source>
        <translation>Mes pasado</translation>
    </message>
    <message>
        <source>Últimos 30 dias</source>
        <translation>Últimos 30 días</translation>
    </message>
    <message>
        <source>Ano até hoje</source>
        <translation>Año hasta hoy</translation>
    </message>
</context>
<context>
    <name>TF_Print_Form5</name>
    <message>
        <source>Relatorio</source>
        <translation>Reporte</translation>
    </message>
    <message>
        <source>&amp;Visualiza</source>
        <translation>&amp;Ver</translation>
    </message>
    <message>
        <source>&amp;Imprime</source>
        <translation>&amp;Imprime</translation>
    </message>
    <message>
        <source>E&amp;xportar</source>
        <translation>E&amp;xportar</translation>
    </message>
    <message>
        <source>&amp;Envia</source>
        <translation>&amp;Envia</translation>
    </message>
    <message>
        <source>&amp;Sair</source>
        <translation>&amp;Salir</translation>
    </message>
    <message>
        <source>Exibir o relatório em vídeo</source>
        <translation>Vea el informe en video</translation>
    </message>
    <message>
        <source>Imprimir o relatório</source>
        <translation>Imprimir el informe</translation>
    </message>
    <message>
        <source>Exportar</source>
        <translation>Exportar</translation>
    </message>
    <message>
        <source>Enviar E-mail</source>
        <translation>Enviar correo</translation>
    </message>
    <message>
        <source>Fechar a janela</source>
        <translation>Cierre la ventana</translation>
    </message>
</context>
</TS>
