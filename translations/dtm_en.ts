<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_GB" sourcelanguage="pt_BR">
<context>
    <name>dtm</name>
    <message>
        <source>Âng. Mínimo</source>
        <translation>Min. Angle</translation>
    </message>
    <message>
        <source>ÁREAS DE EXCLUSAO</source>
        <translation>EXCLUSION AREAS</translation>
    </message>
    <message>
        <source>Cancelar</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Cancelar o Processo</source>
        <translation>Cancel the Process</translation>
    </message>
    <message>
        <source>Coordenadas Cadastradas</source>
        <translation>Registered Coordinates</translation>
    </message>
    <message>
        <source>Cor</source>
        <translation>Colour</translation>
    </message>
    <message>
        <source>Cotar Curvas Mestras</source>
        <translation>Label Index Contours</translation>
    </message>
    <message>
        <source>Curvas Auxiliares</source>
        <translation>Intermediate Contours</translation>
    </message>
    <message>
        <source>CURVAS DE NÍVEL</source>
        <translation>CONTOUR LINES</translation>
    </message>
    <message>
        <source>Curvas Mestras</source>
        <translation>Index Contours</translation>
    </message>
    <message>
        <source>Curvas_Auxiliares</source>
        <translation>Intermediate_Contours</translation>
    </message>
    <message>
        <source>Curvas_Mestras</source>
        <translation>Index_Contours</translation>
    </message>
    <message>
        <source>Deseja cancelar o cálculo das curvas ?</source>
        <translation>Do you want to cancel the contour calculation?</translation>
    </message>
    <message>
        <source>Desenhar Triangulação</source>
        <translation>Draw Triangulation</translation>
    </message>
    <message>
        <source>do Texto</source>
        <translation>of the Text</translation>
    </message>
    <message>
        <source>Eliminar Triangulação nas Bordas</source>
        <translation>Remove Triangulation at the Borders</translation>
    </message>
    <message>
        <source>Grau de Suavização (1 a 6):</source>
        <translation>Smoothing Degree (1 to 6):</translation>
    </message>
    <message>
        <source>Irradiações</source>
        <translation>Side Shots</translation>
    </message>
    <message>
        <source>Layer</source>
        <translation>Layer</translation>
    </message>
    <message>
        <source>Layers de Áreas de Exclusão</source>
        <translation>Exclusion Area Layers</translation>
    </message>
    <message>
        <source>Layers de Linha Obrigatória</source>
        <translation>Break Line Layers</translation>
    </message>
    <message>
        <source>LIMITE DAS CURVAS</source>
        <translation>CONTOUR LIMIT</translation>
    </message>
    <message>
        <source>LINHAS DE QUEBRA</source>
        <translation>BREAK LINES</translation>
    </message>
    <message>
        <source>LINHAS OBRIGATÓRIAS</source>
        <translation>MANDATORY LINES</translation>
    </message>
    <message>
        <source>Não Triangular  Cota = 0.00</source>
        <translation>Do Not Triangulate  Elevation = 0.00</translation>
    </message>
    <message>
        <source>Não Triangular %s pontos com Cota = 0.00</source>
        <translation>Do Not Triangulate %s Points of Elevation = 0.00</translation>
    </message>
    <message>
        <source>Nenhum layer a processar.</source>
        <translation>No layer to process.</translation>
    </message>
    <message>
        <source>Num. Pontos:</source>
        <translation>No. of Points:</translation>
    </message>
    <message>
        <source>Polilinha</source>
        <translation>Polyline</translation>
    </message>
    <message>
        <source>PROCESSAR</source>
        <translation>PROCESS</translation>
    </message>
    <message>
        <source>Qtde:</source>
        <translation>Qty:</translation>
    </message>
    <message>
        <source>Qtde: %s</source>
        <translation>Qty: %s</translation>
    </message>
    <message>
        <source>Segmentos das Curvas</source>
        <translation>Contour Segments</translation>
    </message>
    <message>
        <source>Sem Limite</source>
        <translation>No Limit</translation>
    </message>
    <message>
        <source>Spline com Pontos de Controle</source>
        <translation>Spline with Control Points</translation>
    </message>
    <message>
        <source>Spline com Pontos de Passagem</source>
        <translation>Spline with Fit Points</translation>
    </message>
    <message>
        <source>Tamanho:</source>
        <translation>Size:</translation>
    </message>
    <message>
        <source>Triangulacao</source>
        <translation>Triangulation</translation>
    </message>
    <message>
        <source>Triangulação</source>
        <translation>Triangulation</translation>
    </message>
    <message>
        <source>Calcular</source>
        <translation>Calculate</translation>
    </message>
    <message>
        <source>Intervalo</source>
        <translation>Interval</translation>
    </message>
    <message>
        <source>Curvas 3D</source>
        <translation>3D Contours</translation>
    </message>
    <message>
        <source>Escala= 1/</source>
        <translation>Scale= 1/</translation>
    </message>
    <message>
        <source>Escala 1/%s</source>
        <translation>Scale 1/%s</translation>
    </message>
    <message>
        <source>Dist. Máxima:</source>
        <translation>Max. Distance:</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Poligonal</source>
        <translation>Traverse</translation>
    </message>
    <message>
        <source>Arquivos XYZ do Lundero</source>
        <translation>Lundero XYZ Files</translation>
    </message>
    <message>
        <source>Arquivo de Modelo Digital do Terreno (*.mdt)</source>
        <translation>Digital Terrain Model File (*.mdt)</translation>
    </message>
    <message>
        <source>Arquivos TXT</source>
        <translation>TXT Files</translation>
    </message>
    <message>
        <source>CÁLCULO DE CURVAS DE NÍVEL</source>
        <translation>CONTOUR LINE CALCULATION</translation>
    </message>
    <message>
        <source>Modelo Digital</source>
        <translation>Terrain Model</translation>
    </message>
    <message>
        <source>Simplificar Curvas</source>
        <translation>Simplify Contours</translation>
    </message>
    <message>
        <source>Simplificar Curvas Grau de Simplificação</source>
        <translation>Simplify Contours, Tolerance</translation>
    </message>
    <message>
        <source>Com Limite</source>
        <translation>With Limit</translation>
    </message>
    <message>
        <source>Desenhar Modelo Digital e Curvas no CAD</source>
        <translation>Draw Terrain Model and Contours in CAD</translation>
    </message>
    <message>
        <source>Exportar Modelo Digital para Arquivo</source>
        <translation>Export Terrain Model to File</translation>
    </message>
    <message>
        <source>Não desenhar Modelo Digital</source>
        <translation>Do Not Draw Terrain Model</translation>
    </message>
    <message>
        <source>Desenhar Numero dos Triangulos</source>
        <translation>Draw Triangle Numbers</translation>
    </message>
    <message>
        <source>Histórico</source>
        <translation>History</translation>
    </message>
    <message>
        <source>Visualizar</source>
        <translation>View</translation>
    </message>
    <message>
        <source>Histórico de Atualizações</source>
        <translation>Update History</translation>
    </message>
    <message>
        <source>Fechar</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Qtde: 0</source>
        <translation>Qty: 0</translation>
    </message>
    <message>
        <source>Qtde: </source>
        <translation>Qty: </translation>
    </message>
    <message>
        <source>Calculando Triangulação . . .</source>
        <translation>Calculating Triangulation . . .</translation>
    </message>
    <message>
        <source>Classificando Triângulos . . .</source>
        <translation>Sorting Triangles . . .</translation>
    </message>
    <message>
        <source>Filtrando Triangulação . . .</source>
        <translation>Filtering Triangulation . . .</translation>
    </message>
    <message>
        <source>Desenhando Triangulação . . .</source>
        <translation>Drawing Triangulation . . .</translation>
    </message>
    <message>
        <source>Classificando Modelo Digital . . .</source>
        <translation>Sorting Terrain Model . . .</translation>
    </message>
    <message>
        <source>Desenhando Curvas de Nível . . .</source>
        <translation>Drawing Contour Lines . . .</translation>
    </message>
    <message>
        <source>Exportando Modelo Digital . . .</source>
        <translation>Exporting Terrain Model . . .</translation>
    </message>
    <message>
        <source>O número máximo de curvas de nível foi excedido. Não será possível desenhar as curvas de nível.</source>
        <translation>The maximum number of contour lines was exceeded. The contour lines cannot be drawn.</translation>
    </message>
    <message>
        <source>Triangulação não pode ser realizada com valores de coordenadas muito altos.</source>
        <translation>The triangulation cannot be done with coordinate values this high.</translation>
    </message>
    <message>
        <source>Falta espaço para incluir ponto!!!</source>
        <translation>No room to add the point!!!</translation>
    </message>
    <message>
        <source>Cálculo de Curvas de Nível V.%1- Sistema Lundero</source>
        <translation>Contour Line Calculation V.%1- Lundero System</translation>
    </message>
    <message>
        <source>Arquivo de ajuda não encontrado: %1</source>
        <translation>Help file not found: %1</translation>
    </message>
    <message>
        <source>Nenhum programa deste computador abre o arquivo de ajuda %1.</source>
        <translation>No program on this computer opens the help file %1.</translation>
    </message>
    <message>
        <source>Ajuda</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>Nenhum triângulo restou na superfície depois de eliminados os de lado maior que &quot;Dist. Máxima:&quot; (%s) e os das bordas.</source>
        <translation>No triangle was left in the surface after removing those with a side longer than &quot;Max. Distance:&quot; (%s) and those on the borders.</translation>
    </message>
    <message>
        <source>Os pontos estão todos alinhados ou coincidem: não formam nenhum triângulo, e não há superfície para as curvas de nível.</source>
        <translation>The points all lie on one line or coincide: they form no triangle, and there is no surface for the contour lines.</translation>
    </message>
    <message>
        <source>Leitura dos pontos cancelada.</source>
        <translation>Reading of the points cancelled.</translation>
    </message>
    <message>
        <source>Nenhum triângulo da superfície fica dentro do limite das curvas (%s).</source>
        <translation>No triangle of the surface lies inside the contour limit (%s).</translation>
    </message>
    <message>
        <source>As áreas de exclusão (%s) cobrem toda a superfície.</source>
        <translation>The exclusion areas (%s) cover the whole surface.</translation>
    </message>
    <message>
        <source>Existem %s pontos de coordenadas X e Y iguais e com cotas diferentes.</source>
        <translation>There are %s points with equal X and Y coordinates and different elevations.</translation>
    </message>
    <message>
        <source>Verifique se existem linhas obrigatórias 3D sobre os pontos lundero com cotas diferentes do ponto, ou pontos duplicados com cotas diferentes, ou ainda pontos 3D com cota diferente do ponto Lundero.</source>
        <translation>Check whether there are 3D mandatory lines over Lundero points with elevations different from the point, duplicated points with different elevations, or 3D points with an elevation different from the Lundero point.</translation>
    </message>
    <message>
        <source>Deseja continuar o cálculo das curvas?</source>
        <translation>Do you want to go on calculating the contours?</translation>
    </message>
    <message>
        <source>O programa usará somente um ponto em cada coordenada de maneira aleatória.</source>
        <translation>The program will use only one point at each position, chosen at random.</translation>
    </message>
    <message>
        <source>Detalhes de Pontos Duplicados</source>
        <translation>Duplicate Point Details</translation>
    </message>
    <message>
        <source>Copiar Tudo</source>
        <translation>Copy All</translation>
    </message>
    <message>
        <source>SIM</source>
        <translation>YES</translation>
    </message>
    <message>
        <source>NÃO</source>
        <translation>NO</translation>
    </message>
    <message>
        <source>%s não tem nenhum triângulo.</source>
        <translation>%s holds no triangle.</translation>
    </message>
    <message>
        <source>Dados a Importar</source>
        <translation>Data to Import</translation>
    </message>
    <message>
        <source>Nuvem de pontos TXT (e n z)</source>
        <translation>TXT point cloud (e n z)</translation>
    </message>
    <message>
        <source>Colunas:</source>
        <translation>Columns:</translation>
    </message>
    <message>
        <source>Padrão</source>
        <translation>Default</translation>
    </message>
    <message>
        <source>P número do ponto, E leste, N norte, Z cota, D descrição; uma primeira linha de títulos é pulada. Padrão: e n z nos três primeiros campos.</source>
        <translation>P point number, E easting, N northing, Z elevation, D description; a first line of titles is skipped. Default: e n z in the first three fields.</translation>
    </message>
    <message>
        <source>Arquivos TXT e CSV</source>
        <translation>TXT and CSV Files</translation>
    </message>
    <message>
        <source>Abrindo arquivo de pontos ...</source>
        <translation>Opening point file ...</translation>
    </message>
    <message>
        <source>Abrindo Arquivo ...</source>
        <translation>Opening File ...</translation>
    </message>
    <message>
        <source>Arquivo Carregado  &gt; %s ...</source>
        <translation>File Loaded  &gt; %s ...</translation>
    </message>
    <message>
        <source>Nenhum ponto foi encontrado em %s.</source>
        <translation>No point was found in %s.</translation>
    </message>
    <message>
        <source>Nenhum registro dos tipos escolhidos foi encontrado nos arquivos de pontos: dtm.dat não foi alterado.</source>
        <translation>No record of the chosen types was found in the point files: dtm.dat was not changed.</translation>
    </message>
    <message>
        <source>Linhas obrigatórias deixadas de fora: a partir de %s pontos; marque LINHAS OBRIGATÓRIAS para mantê-las.</source>
        <translation>Mandatory lines left out: %s points or more; check MANDATORY LINES to keep them.</translation>
    </message>
    <message>
        <source>Linhas obrigatórias deixadas de fora: a partir de %s pontos; use --linhas-obrigatorias para mantê-las.</source>
        <translation>Mandatory lines left out: %s points or more; use --linhas-obrigatorias to keep them.</translation>
    </message>
    <message>
        <source>1 vértice de linha movido até o ponto mais próximo (%s m, em E %s, N %s)</source>
        <translation>1 line vertex moved onto the nearest point (%s m, at E %s, N %s)</translation>
    </message>
    <message>
        <source>%s vértices de linhas movidos até o ponto mais próximo (o maior deslocamento, %s m, em E %s, N %s)</source>
        <translation>%s line vertices moved onto the nearest point (the largest move, %s m, at E %s, N %s)</translation>
    </message>
    <message>
        <source>1 segmento de linha obrigatória não pôde ser forçado na superfície</source>
        <translation>1 mandatory-line segment could not be forced into the surface</translation>
    </message>
    <message>
        <source>%s segmentos de linhas obrigatórias não puderam ser forçados na superfície</source>
        <translation>%s mandatory-line segments could not be forced into the surface</translation>
    </message>
</context>
</TS>
